/*
 * Resolves a request to a place on disk and turns lower-level errors into coding errors.
 * locate_project checks the name before it asks for the account, so a bad name creates no folder;
 * guard_project_path does the same for a path inside the project, without touching the disk.
 * Callers pass the resulting ProjectPath on to beneath_failure, which needs the path as given for
 * its message.
 */
#include "domains/coding/project_folders.hpp"

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "domains/account/account_folder.hpp"
#include "domains/account/account_scope.hpp"
#include "platform/beneath_folder.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::coding {

std::expected<std::string, CodingError> coding_scope(runtime::AppState& state) {
  return from_account(account::require_write_scope(state));
}

std::expected<std::filesystem::path, CodingError> coding_projects_root(
    const runtime::AppState& state, std::string_view scope) {
  std::filesystem::path root = account::account_projects_dir(state.data_dir, scope);
  std::error_code ec;
  // A folder that already exists is no error, so repeated calls pass.
  std::filesystem::create_directories(root, ec);
  if (ec) {
    return std::unexpected(file_failure(CodingError::Kind::projects_root, ec));
  }
  return root;
}

std::expected<ProjectPlace, CodingError> locate_project(runtime::AppState& state,
                                                        std::string_view name) {
  if (auto valid = validate_project_name(name); !valid) {
    return std::unexpected(path_refusal(valid.error()));
  }
  MIREVAST_TRY(const std::string scope, coding_scope(state));
  MIREVAST_TRY(std::filesystem::path root, coding_projects_root(state, scope));
  return ProjectPlace{std::move(root), std::string(base::trim_white_space(name))};
}

std::expected<ProjectPath, CodingError> guard_project_path(std::string_view path) {
  auto relative = resolve_project_path(path);
  if (!relative) {
    return std::unexpected(path_refusal(relative.error()));
  }
  // `given` keeps the user's wording for messages; `relative` is the form for file operations:
  // "css\..\a.css" becomes "a.css".
  return ProjectPath{std::string(path), std::move(*relative)};
}

CodingError path_refusal(const ProjectPathError& error) {
  return coding_error(CodingError::Kind::path_refused, path_error_message(error));
}

CodingError beneath_failure(CodingError::Kind kind, std::error_code code, const ProjectPath& path) {
  // Tested before the general case, so a link leading out reads as a path refusal whatever kind
  // the caller passed.
  if (platform::leads_out_of_folder(code)) {
    return path_refusal({ProjectPathError::Case::outside_via_link, path.given});
  }
  return file_failure(kind, code, path.given);
}

}  // namespace mirevast::coding
