#pragma once
// The projects of an account and the files of one project: listing, creating a project with its
// starter page, and reading, writing and deleting single files. Every file operation goes
// through the beneath-open facility of the project folder, so no link leads out of it.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_fwd.hpp"
#include "domains/coding/coding_error.hpp"
#include "domains/coding/project_folders.hpp"

namespace mirevast::coding {

// The entry page of a new project: 158 bytes.
extern const std::string_view kStarterPage;

struct ProjectSummary {
  std::string name;
  std::uint64_t files = 0;
  std::optional<std::string> modified_at;  // UTC "%Y-%m-%d %H:%M"
};

struct ProjectFile {
  std::string path;  // below the project, "/" between segments
  std::uint64_t bytes = 0;
};

Json project_summary_json(const ProjectSummary& summary);
Json project_files_json(const std::vector<ProjectFile>& files);

// Every file below the folder, links skipped, sorted by UTF-8 bytes; empty when the folder
// cannot be opened.
std::vector<ProjectFile> list_project_files(const std::filesystem::path& folder);

// The projects in the account's folder, sorted by name; what cannot be read is left out.
std::vector<ProjectSummary> list_projects(const std::filesystem::path& root);

std::expected<ProjectSummary, CodingError> create_project(const ProjectPlace& place);

// Whether anything exists at the project's path (a link counts when its target exists).
bool project_exists(const ProjectPlace& place);

// Creates the project folder when it is missing; a failure is the error of `kind`.
std::expected<void, CodingError> ensure_project_folder(const ProjectPlace& place,
                                                       CodingError::Kind kind);

std::expected<std::string, CodingError> read_project_file(const ProjectPlace& place,
                                                          const ProjectPath& path);
std::expected<void, CodingError> write_project_file(const ProjectPlace& place,
                                                    const ProjectPath& path,
                                                    std::string_view content);
std::expected<bool, CodingError> delete_project_file(const ProjectPlace& place,
                                                     const ProjectPath& path);

// The path of the project's index.html, as built; refused when nothing is there.
std::expected<std::string, CodingError> preview_path(const ProjectPlace& place);

}  // namespace mirevast::coding
