#include "domains/coding/coding_commands.hpp"

#include "base/json.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/record_argument.hpp"
#include "domains/coding/coding_error_commands.hpp"
#include "domains/coding/generated_project.hpp"
#include "domains/coding/project_files.hpp"
#include "domains/coding/project_fix.hpp"
#include "domains/coding/project_folders.hpp"
#include "domains/coding/site_check.hpp"

namespace mirevast::coding {

namespace {

constexpr auto kOwner = commands::Subsystem::automation;

using commands::Arg;

// The project's folder: its name checked first, then the scope and the projects folder.
Arg<ProjectPlace> project_place(commands::Call& call, std::string_view name) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(ProjectPlace place, locate_project(*state, name));
  return place;
}

Arg<ProjectPlace> project_argument(commands::Call& call, std::string_view key) {
  MIREVAST_TRY(const std::string name, commands::required_text(call, key));
  return project_place(call, name);
}

// A file command's project and path, read in that order; the path is guarded once the
// project's folder is known.
struct FileArguments {
  ProjectPlace place;
  ProjectPath path;
};

Arg<FileArguments> file_arguments(commands::Call& call) {
  MIREVAST_TRY(const std::string project, commands::required_text(call, "project"));
  MIREVAST_TRY(const std::string path, commands::required_text(call, "path"));
  MIREVAST_TRY(ProjectPlace place, project_place(call, project));
  MIREVAST_TRY(ProjectPath guarded, guard_project_path(path));
  return FileArguments{std::move(place), std::move(guarded)};
}

commands::Outcome coding_projects_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::string scope, coding_scope(*state));
  MIREVAST_TRY(const auto root, coding_projects_root(*state, scope));
  Json list = Json::array();
  for (const ProjectSummary& project : list_projects(root)) {
    list.push_back(project_summary_json(project));
  }
  return list;
}

commands::Outcome coding_create_project_command(commands::Call& call) {
  MIREVAST_TRY(const ProjectPlace place, project_argument(call, "name"));
  MIREVAST_TRY(const ProjectSummary created, create_project(place));
  return project_summary_json(created);
}

commands::Outcome coding_files_command(commands::Call& call) {
  MIREVAST_TRY(const ProjectPlace place, project_argument(call, "project"));
  return project_files_json(list_project_files(place.folder()));
}

commands::Outcome coding_read_file_command(commands::Call& call) {
  MIREVAST_TRY(const FileArguments file, file_arguments(call));
  MIREVAST_TRY(std::string content, read_project_file(file.place, file.path));
  return Json(std::move(content));
}

commands::Outcome coding_write_file_command(commands::Call& call) {
  MIREVAST_TRY(const std::string project, commands::required_text(call, "project"));
  MIREVAST_TRY(const std::string path, commands::required_text(call, "path"));
  MIREVAST_TRY(const std::string content, commands::required_text(call, "content"));
  MIREVAST_TRY(const ProjectPlace place, project_place(call, project));
  MIREVAST_TRY(const ProjectPath guarded, guard_project_path(path));
  MIREVAST_TRY(write_project_file(place, guarded, content));
  return Json(nullptr);
}

commands::Outcome coding_delete_file_command(commands::Call& call) {
  MIREVAST_TRY(const FileArguments file, file_arguments(call));
  MIREVAST_TRY(const bool removed, delete_project_file(file.place, file.path));
  return Json(removed);
}

commands::Outcome coding_preview_path_command(commands::Call& call) {
  MIREVAST_TRY(const ProjectPlace place, project_argument(call, "project"));
  MIREVAST_TRY(std::string path, preview_path(place));
  return Json(std::move(path));
}

commands::Outcome coding_create_from_requirement_command(commands::Call& call) {
  MIREVAST_TRY(const std::string name, commands::required_text(call, "name"));
  MIREVAST_TRY(const SiteRequirement requirement,
               commands::read_record_argument(call, "requirement", site_requirement_form()));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto findings, create_generated_project(*state, name, requirement));
  return finding_views_json(findings);
}

commands::Outcome coding_check_command(commands::Call& call) {
  MIREVAST_TRY(const ProjectPlace place, project_argument(call, "project"));
  const ProjectContent content = read_project_content(place.folder());
  return finding_views_json(check_project_with_hints(content.listing, content.texts));
}

commands::Outcome coding_fix_command(commands::Call& call) {
  MIREVAST_TRY(const std::string project, commands::required_text(call, "project"));
  MIREVAST_TRY(const std::string file, commands::required_text(call, "file"));
  MIREVAST_TRY(const std::string message, commands::required_text(call, "message"));
  MIREVAST_TRY(const ProjectPlace place, project_place(call, project));
  MIREVAST_TRY(const FixResult result, fix_finding(place, file, message));
  return fix_result_json(result);
}

}  // namespace

void register_coding_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"coding_projects", Kind::async, kOwner, false, coding_projects_command});
  registry.add(
      {"coding_create_project", Kind::async, kOwner, false, coding_create_project_command});
  registry.add({"coding_files", Kind::async, kOwner, false, coding_files_command});
  registry.add({"coding_read_file", Kind::async, kOwner, false, coding_read_file_command});
  registry.add({"coding_write_file", Kind::async, kOwner, false, coding_write_file_command});
  registry.add({"coding_delete_file", Kind::async, kOwner, false, coding_delete_file_command});
  registry.add({"coding_preview_path", Kind::async, kOwner, false, coding_preview_path_command});
  registry.add({"coding_create_from_requirement", Kind::async, kOwner, false,
                coding_create_from_requirement_command});
  registry.add({"coding_check", Kind::async, kOwner, false, coding_check_command});
  registry.add({"coding_fix", Kind::async, kOwner, false, coding_fix_command});
}

}  // namespace mirevast::coding
