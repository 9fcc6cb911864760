/*
 * Carries out the listing, creating, reading, writing and deleting of projects and their files.
 * Single-file operations open the project folder first and then work with a path relative to that
 * handle, while project folders themselves are made beneath the account's root. Errors keep the
 * kind of the step that failed, except that a link leading out becomes a path refusal. No state is
 * kept between calls, so each one looks at the disk anew.
 */
#include "domains/coding/project_files.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "base/json.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "platform/beneath_folder.hpp"

namespace mirevast::coding {

const std::string_view kStarterPage =
    "<!doctype html>\n"
    "<html lang=\"de\">\n"
    "  <head>\n"
    "    <meta charset=\"utf-8\">\n"
    "    <title>Neues Projekt</title>\n"
    "  </head>\n"
    "  <body>\n"
    "    <h1>Hallo</h1>\n"
    "  </body>\n"
    "</html>\n";

namespace {

using FilesKind = CodingError::Kind;

// Gives no value when the time cannot be read, which the JSON shows as null.
std::optional<std::string> folder_modified_at(const std::filesystem::path& folder) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(folder, ec);
  if (ec) {
    return std::nullopt;
  }
  // The file clock may have an epoch of its own, so the time is converted to the system clock
  // before it is cut to whole seconds.
  const auto seconds =
      std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(written));
  // A time before 1970 is raised to the epoch and shows as 1970-01-01 00:00.
  const std::chrono::sys_seconds since_1970{
      std::max(seconds.time_since_epoch(), std::chrono::seconds(0))};
  // Seconds are dropped, not rounded: 12:34:59 shows as 12:34.
  return fmt::format("{:%Y-%m-%d %H:%M}", since_1970);
}

// A project folder that is itself a link leads elsewhere as a whole: refused by its name.
std::expected<platform::BeneathFolder, CodingError> open_project(const ProjectPlace& place,
                                                                 FilesKind kind,
                                                                 const ProjectPath& path) {
  auto folder = platform::BeneathFolder::open(place.folder());
  if (!folder) {
    // The conditional yields a temporary, whose life the const reference extends to the end of
    // this block, so `named` is still valid in the return.
    const ProjectPath& named =
        platform::leads_out_of_folder(folder.error()) ? ProjectPath{place.name, place.name} : path;
    return std::unexpected(beneath_failure(kind, folder.error(), named));
  }
  return std::move(*folder);
}

// "css/base/main.css" gives "css/base"; a file at the top, such as "index.html", gives an empty
// view. The result points into `relative`.
std::string_view parent_of(std::string_view relative) {
  const std::size_t slash = relative.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash);
}

}  // namespace

Json project_summary_json(const ProjectSummary& summary) {
  return Json{{"name", summary.name},
              {"files", summary.files},
              {"modifiedAt", summary.modified_at ? Json(*summary.modified_at) : Json(nullptr)}};
}

Json project_files_json(const std::vector<ProjectFile>& files) {
  // Starts as an array, so a project without files gives an empty list and not null.
  Json list = Json::array();
  for (const ProjectFile& file : files) {
    list.push_back(Json{{"path", file.path}, {"bytes", file.bytes}});
  }
  return list;
}

std::vector<ProjectFile> list_project_files(const std::filesystem::path& folder) {
  auto opened = platform::BeneathFolder::open(folder);
  if (!opened) {
    return {};
  }
  std::vector<ProjectFile> files;
  for (platform::ListedFile& listed : opened->list_files()) {
    // Converted before sorting, so the order is that of the names as shown and the JSON gets valid
    // text.
    files.push_back({base::to_valid_utf8(listed.path), listed.bytes});
  }
  std::sort(files.begin(), files.end(),
            [](const ProjectFile& a, const ProjectFile& b) { return a.path < b.path; });
  return files;
}

std::vector<ProjectSummary> list_projects(const std::filesystem::path& root) {
  std::vector<ProjectSummary> projects;
  std::error_code ec;
  // An error in `ec` ends the walk with the projects found so far; a root that cannot be opened
  // gives an empty list.
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from `ec`, so an entry whose type cannot be read is skipped without ending the
    // walk.
    std::error_code type_ec;
    const std::string name = it->path().filename().string();
    // A link to a folder elsewhere is no project of this account.
    if (it->is_symlink(type_ec) || !it->is_directory(type_ec) || type_ec ||
        !base::is_valid_utf8(name) || !validate_project_name(name)) {
      continue;
    }
    // Counting the files walks the whole project, so the cost of this list grows with the files of
    // all projects together.
    projects.push_back(
        {name, list_project_files(it->path()).size(), folder_modified_at(it->path())});
  }
  std::stable_sort(
      projects.begin(), projects.end(),
      [](const ProjectSummary& a, const ProjectSummary& b) { return a.name < b.name; });
  return projects;
}

bool project_exists(const ProjectPlace& place) {
  // With an error code, exists() does not throw; a failed query answers false, just as a missing
  // folder does.
  std::error_code ec;
  return std::filesystem::exists(place.folder(), ec);
}

std::expected<void, CodingError> ensure_project_folder(const ProjectPlace& place, FilesKind kind) {
  auto root = platform::BeneathFolder::open(place.root);
  if (!root) {
    return std::unexpected(file_failure(kind, root.error()));
  }
  // Made relative to the opened root. No file is involved yet, so an error names the project in
  // both path fields.
  if (auto made = root->make_folders(place.name); !made) {
    return std::unexpected(beneath_failure(kind, made.error(), {place.name, place.name}));
  }
  return {};
}

std::expected<ProjectSummary, CodingError> create_project(const ProjectPlace& place) {
  // Must stay ahead of the folder step, which accepts a folder that is already there: without this
  // test, the index.html of an existing project would be replaced by the starter page.
  if (project_exists(place)) {
    return std::unexpected(coding_error(FilesKind::already_exists, place.name));
  }
  MIREVAST_TRY(ensure_project_folder(place, FilesKind::create_failed));
  const ProjectPath entry{"index.html", "index.html"};
  MIREVAST_TRY(const auto folder, open_project(place, FilesKind::start_file_failed, entry));
  if (auto written = folder.replace_file(entry.relative, kStarterPage); !written) {
    return std::unexpected(beneath_failure(FilesKind::start_file_failed, written.error(), entry));
  }
  // Filled in without looking at the disk again: the one file just written, and no time.
  return ProjectSummary{place.name, 1, std::nullopt};
}

std::expected<std::string, CodingError> read_project_file(const ProjectPlace& place,
                                                          const ProjectPath& path) {
  MIREVAST_TRY(const auto folder, open_project(place, FilesKind::unreadable, path));
  auto content = folder.read_regular_file(path.relative);
  if (!content) {
    return std::unexpected(beneath_failure(FilesKind::unreadable, content.error(), path));
  }
  // A file that is not UTF-8, an image for instance, is refused here and not handed on as altered
  // text.
  if (!base::is_valid_utf8(*content)) {
    return std::unexpected(coding_error(FilesKind::unreadable, "Kein gültiger UTF-8-Text"));
  }
  return std::move(*content);
}

std::expected<void, CodingError> write_project_file(const ProjectPlace& place,
                                                    const ProjectPath& path,
                                                    std::string_view content) {
  // Saving into a project that has no folder yet creates it. Up to the parent folders a failure is
  // folder_failed; from there on it is save_failed.
  MIREVAST_TRY(ensure_project_folder(place, FilesKind::folder_failed));
  MIREVAST_TRY(const auto folder, open_project(place, FilesKind::folder_failed, path));
  // For "css/main.css" this makes "css"; for a file at the top the parent is empty.
  if (auto made = folder.make_folders(parent_of(path.relative)); !made) {
    return std::unexpected(beneath_failure(FilesKind::folder_failed, made.error(), path));
  }
  if (auto written = folder.replace_file(path.relative, content); !written) {
    return std::unexpected(beneath_failure(FilesKind::save_failed, written.error(), path));
  }
  return {};
}

std::expected<bool, CodingError> delete_project_file(const ProjectPlace& place,
                                                     const ProjectPath& path) {
  auto folder = platform::BeneathFolder::open(place.folder());
  // A project folder that cannot be opened counts as nothing to delete and answers false, not an
  // error.
  if (!folder) {
    return false;
  }
  auto removed = folder->remove_file(path.relative);
  if (!removed) {
    return std::unexpected(beneath_failure(FilesKind::delete_failed, removed.error(), path));
  }
  return *removed;
}

std::expected<std::string, CodingError> preview_path(const ProjectPlace& place) {
  // The browser follows links: only a regular entry page beneath a folder of its own is shown.
  const ProjectPath entry{"index.html", "index.html"};
  auto folder = platform::BeneathFolder::open(place.folder());
  if (!folder) {
    // A project folder that is a link leading out is reported as such; any other reason it cannot
    // be opened means there is no page to show.
    if (platform::leads_out_of_folder(folder.error())) {
      return std::unexpected(
          beneath_failure(FilesKind::unreadable, folder.error(), {place.name, place.name}));
    }
    return std::unexpected(coding_error(FilesKind::no_entry_file));
  }
  const auto facts = folder->facts(entry.relative);
  // The same split for the page itself: a link leading out is a refusal, while a missing page, a
  // folder named index.html or another failure is no_entry_file.
  if (!facts && platform::leads_out_of_folder(facts.error())) {
    return std::unexpected(beneath_failure(FilesKind::unreadable, facts.error(), entry));
  }
  if (!facts || facts->kind != platform::EntryKind::regular) {
    return std::unexpected(coding_error(FilesKind::no_entry_file));
  }
  return base::to_valid_utf8((place.folder() / entry.relative).string());
}

}  // namespace mirevast::coding
