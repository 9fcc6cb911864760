/*
 * Turns a path as the caller wrote it into one absolute path below the home folder, then writes,
 * moves or trashes the entry there. Each action passes its paths through resolve_user_path first
 * and works with the resolved string from then on. Refusals and system errors come back as
 * ActionError values, success as an ActionReport. The existence checks ahead of writing and moving
 * give an early answer, while the flags of the system call decide when something appears in
 * between.
 */
#include "domains/app_control/actions/file_actions.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "base/echoed_value.hpp"
#include "base/path_inside.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "base/write_all.hpp"
#include "domains/app_control/credential_path.hpp"
#include "platform/file_error_text.hpp"

namespace mirevast::app_control {

namespace {

namespace fs = std::filesystem;

// std::unexpected converts to an expected of any value type, so functions returning a path and
// functions returning a string can both hand this on.
std::unexpected<ActionError> path_refusal(ActionError::Kind kind, std::string_view path) {
  return std::unexpected(action_error(kind, std::string(path)));
}

// A path as a failure's text names it: cut and cleaned, so that the German reason after it stays
// whole however long the path.
std::string shown(std::string_view path) {
  return base::echoed_value(path);
}

// `text` names its paths through `shown`.
ActionError operation_failed(std::string text) {
  return action_error(ActionError::Kind::file_operation_failed, std::move(text));
}

std::string system_text(int error) {
  return platform::file_error_text(std::error_code(error, std::generic_category()));
}

// Follows links, so a link whose target is gone counts as absent here. Any other stat failure,
// such as a folder that may not be searched, reads as absent too.
bool exists_following_links(const std::string& path) {
  struct stat facts {};
  return ::stat(path.c_str(), &facts) == 0;
}

// Looks at the entry itself, so a dangling link still counts: it can be moved or trashed, and it
// blocks a destination.
bool exists_as_entry(const std::string& path) {
  struct stat facts {};
  return ::lstat(path.c_str(), &facts) == 0;
}

bool is_folder(const std::string& path) {
  struct stat facts {};
  return ::stat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

// A home folder that does not resolve guards nothing, so every path is then refused.
std::expected<fs::path, ActionError> canonical_home(std::string_view trimmed) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    return path_refusal(ActionError::Kind::program_switch, trimmed);
  }
  auto canonical = base::canonical_path(home);
  if (!canonical) {
    return path_refusal(ActionError::Kind::outside_user_folder, trimmed);
  }
  return std::move(*canonical);
}

// With home /home/u, "~/a" and "a" both give /home/u/a, and "/x/a" stays as it is. "~name/a" is
// not expanded but becomes a folder called "~name" below home. Nothing is checked here; the caller
// tests the result against home.
fs::path joined_onto_home(const fs::path& home, std::string_view trimmed) {
  if (trimmed == "~") {
    return home;
  }
  if (trimmed.starts_with("~/")) {
    return home / fs::path(std::string(trimmed.substr(2)));
  }
  const fs::path given{std::string(trimmed)};
  return given.is_absolute() ? given : home / given;
}

std::expected<void, ActionError> write_contents(const std::string& path, std::string_view contents,
                                                bool overwrite) {
  // Never through a link in the last part: "notiz.txt" pointing at a key file stays untouched.
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL);
  // The mode applies just to a file created here, and the process's umask can narrow it further.
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    // errno is copied at once, because the formatting below may make calls that change it.
    const int error = errno;
    if (error == EEXIST) {
      return std::unexpected(action_error(ActionError::Kind::already_exists, path));
    }
    // Reached for a link when overwriting; without overwrite, O_EXCL already answers EEXIST for
    // it.
    if (error == ELOOP) {
      return std::unexpected(operation_failed(
          fmt::format("{}: Das ist eine Verknüpfung, durch die ich nicht schreibe", shown(path))));
    }
    return std::unexpected(
        operation_failed(fmt::format("{}: {}", shown(path), system_text(error))));
  }
  // The result is looked at after the close, so a failed write does not leave the descriptor open.
  const auto written = base::write_all(fd, contents);
  ::close(fd);
  if (!written) {
    return std::unexpected(operation_failed(
        fmt::format("{}: {}", shown(path), platform::file_error_text(written.error()))));
  }
  return {};
}

}  // namespace

// The folder part is made canonical and must exist; the last part is attached as written and may
// be missing. With home /home/u and an existing folder docs, "docs/../a.txt" has the parent
// /home/u and becomes /home/u/a.txt.
std::expected<std::string, ActionError> resolve_user_path(std::string_view path) {
  const std::string_view trimmed = base::trim_white_space(path);
  if (trimmed.empty()) {
    return path_refusal(ActionError::Kind::program_switch, path);
  }
  if (trimmed.front() == '-') {
    return path_refusal(ActionError::Kind::program_switch, trimmed);
  }
  if (is_credential_path(trimmed)) {
    return path_refusal(ActionError::Kind::credential_area, trimmed);
  }
  MIREVAST_TRY(const fs::path home, canonical_home(trimmed));
  fs::path full = joined_onto_home(home, trimmed);
  // "docs/." becomes "docs", so that the last part is a real name.
  if (full.filename() == ".") {
    full = full.parent_path();
  }
  const fs::path last = full.filename();
  // The last part is attached without being resolved, so ".." would climb out after the check. A
  // trailing slash, as in "docs/", leaves an empty name and is refused too.
  if (last.empty() || last == ".." || last == "." || !full.has_parent_path()) {
    return path_refusal(ActionError::Kind::program_switch, trimmed);
  }
  // Resolving just the parent keeps a link in the last part as the link itself, so moving or
  // trashing acts on it and not on its target. "~" ends here with the parent of home, which the
  // next check refuses.
  const auto parent = base::canonical_path(full.parent_path());
  std::error_code error;
  if (!parent || !fs::is_directory(*parent, error)) {
    return path_refusal(ActionError::Kind::program_switch, trimmed);
  }
  // The home folder itself counts, a sibling whose name starts alike does not.
  if (!base::path_inside(*parent, home, base::PathBound::equal_allowed)) {
    return path_refusal(ActionError::Kind::outside_user_folder, trimmed);
  }
  const std::string resolved = (*parent / last).string();
  // Asked a second time because a link in the folder part can lead to a credential place that the
  // given text does not show.
  if (is_credential_path(resolved)) {
    return path_refusal(ActionError::Kind::credential_area, trimmed);
  }
  return resolved;
}

ActionOutcome write_file_action(std::string_view path, std::string_view contents, bool overwrite) {
  MIREVAST_TRY(const std::string resolved, resolve_user_path(path));
  // A dangling link passes this test, but O_EXCL then reports it as already existing.
  if (!overwrite && exists_following_links(resolved)) {
    return refuse(ActionError::Kind::already_exists, resolved);
  }
  MIREVAST_TRY(write_contents(resolved, contents, overwrite));
  if (!exists_as_entry(resolved)) {
    return std::unexpected(operation_failed(
        fmt::format("{}: Datei nach dem Schreiben nicht mehr vorhanden", shown(resolved))));
  }
  return ActionReport{.detail = fmt::format("{} angelegt", resolved)};
}

ActionOutcome move_file_action(std::string_view from, std::string_view to) {
  MIREVAST_TRY(const std::string source, resolve_user_path(from));
  if (!exists_as_entry(source)) {
    return refuse(ActionError::Kind::not_found, source);
  }
  MIREVAST_TRY(std::string destination, resolve_user_path(to));
  // Moving /home/u/a.txt to an existing folder "docs" aims at /home/u/docs/a.txt, as mv does.
  if (is_folder(destination)) {
    destination = (fs::path(destination) / fs::path(source).filename()).string();
  }
  if (exists_as_entry(destination)) {
    return refuse(ActionError::Kind::already_exists, destination);
  }
  // RENAME_NOREPLACE lets the kernel refuse an entry that appeared after the check above. A rename
  // does not copy, so a destination on another file system ends as a failed operation.
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) != 0) {
    const int error = errno;
    if (error == EEXIST) {
      return refuse(ActionError::Kind::already_exists, destination);
    }
    return std::unexpected(operation_failed(
        fmt::format("{} → {}: {}", shown(source), shown(destination), system_text(error))));
  }
  return ActionReport{.detail = fmt::format("nach {} verschoben", destination)};
}

ActionOutcome delete_file_action(platform::DesktopControl& desktop, std::string_view path) {
  MIREVAST_TRY(const std::string resolved, resolve_user_path(path));
  // The link itself is looked up, so one whose target is gone can still be trashed.
  if (!exists_as_entry(resolved)) {
    return refuse(ActionError::Kind::not_found, resolved);
  }
  if (auto trashed = desktop.trash(resolved); !trashed) {
    return std::unexpected(
        operation_failed(fmt::format("{} ({})", shown(resolved), trashed.error())));
  }
  return ActionReport{.detail = fmt::format("{} in den Papierkorb verschoben", resolved)};
}

}  // namespace mirevast::app_control
