/*
 * Turns a checked requirement into a project on disk and answers with the findings of a check on
 * the result. The order carries the safety: both inputs are judged and an existing project is
 * refused before the project folder is made, so nothing already there is overwritten. After that,
 * a failed write ends the call with an error.
 */
#include "domains/coding/generated_project.hpp"

#include "base/try.hpp"
#include "domains/coding/project_files.hpp"
#include "platform/beneath_folder.hpp"

namespace mirevast::coding {

std::expected<std::vector<FindingView>, CodingError> create_generated_project(
    runtime::AppState& state, std::string_view name, const SiteRequirement& requirement) {
  using Kind = CodingError::Kind;
  // locate_project checks the name again, but asking here first lets a bad name win over a bad
  // requirement.
  if (auto valid = validate_project_name(name); !valid) {
    return std::unexpected(path_refusal(valid.error()));
  }
  if (auto valid = validate_site_requirement(requirement); !valid) {
    return std::unexpected(coding_error(Kind::requirement, valid.error()));
  }
  MIREVAST_TRY(const ProjectPlace place, locate_project(state, name));
  if (project_exists(place)) {
    return std::unexpected(coding_error(Kind::already_exists, place.name));
  }
  MIREVAST_TRY(ensure_project_folder(place, Kind::create_failed));
  auto folder = platform::BeneathFolder::open(place.folder());
  if (!folder) {
    return std::unexpected(file_failure(Kind::create_failed, folder.error()));
  }
  for (const ProjectText& file : generate_site(requirement)) {
    MIREVAST_TRY(const ProjectPath path, guard_project_path(file.path));
    if (auto written = folder->replace_file(path.relative, file.content); !written) {
      return std::unexpected(beneath_failure(Kind::save_failed, written.error(), path));
    }
  }
  // The files are read back from disk, so the findings describe what was stored, not what the
  // generator returned.
  const ProjectContent content = read_project_content(place.folder());
  return check_project_with_hints(content.listing, content.texts);
}

}  // namespace mirevast::coding
