/*
 * Repairs one finding and reports what is left. The project is read and checked, the wanted
 * finding is looked up in that fresh result, and proposal and edit are both worked out from this
 * one reading before a single file is replaced. A second reading after the write supplies the
 * remaining findings, so they include whatever the repair changed.
 */
#include "domains/coding/project_fix.hpp"

#include <algorithm>

#include "base/json.hpp"
#include "base/try.hpp"
#include "domains/coding/safe_fixes.hpp"
#include "platform/beneath_folder.hpp"

namespace mirevast::coding {

namespace {

using FixKind = CodingError::Kind;

// The edit replaces an existing regular file, never creates one.
std::expected<void, CodingError> replace_fixed_file(const ProjectPlace& place,
                                                    const FileEdit& edit) {
  MIREVAST_TRY(const ProjectPath path, guard_project_path(edit.file));
  auto folder = platform::BeneathFolder::open(place.folder());
  // The folder is opened but not made when missing, unlike in write_project_file, because a repair
  // must not bring a deleted project back.
  if (!folder) {
    return std::unexpected(coding_error(FixKind::fix_would_create));
  }
  auto facts = folder->facts(path.relative);
  if (!facts) {
    if (platform::leads_out_of_folder(facts.error())) {
      return std::unexpected(beneath_failure(FixKind::save_failed, facts.error(), path));
    }
    return std::unexpected(coding_error(FixKind::fix_would_create));
  }
  // A folder or other entry under this name is no file to replace.
  if (facts->kind != platform::EntryKind::regular) {
    return std::unexpected(coding_error(FixKind::fix_would_create));
  }
  if (auto written = folder->replace_file(path.relative, edit.content); !written) {
    return std::unexpected(beneath_failure(FixKind::save_failed, written.error(), path));
  }
  return {};
}

}  // namespace

Json fix_result_json(const FixResult& result) {
  return Json{{"applied", result.applied},
              {"file", result.file},
              {"remaining", finding_views_json(result.remaining)}};
}

std::expected<FixResult, CodingError> fix_finding(const ProjectPlace& place, std::string_view file,
                                                  std::string_view message) {
  const ProjectContent before = read_project_content(place.folder());
  const std::vector<Finding> findings = check_project(before.listing, before.texts);
  // The line is not compared; when several findings share file and message, the first in check
  // order is repaired.
  const auto found = std::find_if(findings.begin(), findings.end(), [&](const Finding& finding) {
    return finding.file == file && finding.message == message;
  });
  if (found == findings.end()) {
    return std::unexpected(coding_error(FixKind::finding_gone));
  }
  const auto proposal = propose_fix(*found, before.listing, before.texts);
  if (!proposal) {
    return std::unexpected(coding_error(
        FixKind::fix_manual, manual_hint(*found, before.listing, before.texts).value_or("")));
  }
  // Takes the texts the proposal was made from, since its line numbers and columns fit just those.
  const auto edit = apply_fix(*proposal, before.texts);
  if (!edit) {
    return std::unexpected(coding_error(FixKind::fix_not_applicable));
  }
  // A failed write returns here, so a FixResult always stands for a replaced file.
  MIREVAST_TRY(replace_fixed_file(place, *edit));
  const ProjectContent after = read_project_content(place.folder());
  return FixResult{fix_description(*proposal), edit->file,
                   check_project_with_hints(after.listing, after.texts)};
}

}  // namespace mirevast::coding
