/*
 * Finds an installed program's file for each query by trying sources in a fixed order: the default
 * handler of a file type, fixed paths, install folders, executable names, and last the display
 * name among desktop entries. Desktop entries are reached through GIO and lead to a file that must
 * exist before it counts. `find_programs` remembers its last question with the answers, under a
 * mutex, and repeats them while PATH and the queries stay the same.
 */
#include "platform/linux/program_lookup.hpp"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <system_error>

namespace mirevast::platform {

namespace {

namespace fs = std::filesystem;

// Lets unique_ptr drop the reference GIO hands out, on each way out of a function.
struct GObjectRelease {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using DesktopInfo = std::unique_ptr<GDesktopAppInfo, GObjectRelease>;
using AppInfo = std::unique_ptr<GAppInfo, GObjectRelease>;

struct GFreeRelease {
  void operator()(gchar* text) const { g_free(text); }
};
using GText = std::unique_ptr<gchar, GFreeRelease>;

bool is_existing_file(const fs::path& path) {
  std::error_code ignored;
  // With an error code the test does not throw; a path that cannot be examined counts as missing.
  return !path.empty() && fs::is_regular_file(path, ignored);
}

std::optional<std::string> first_existing(const std::vector<std::string>& candidates) {
  for (const std::string& candidate : candidates) {
    if (is_existing_file(candidate)) {
      return candidate;
    }
  }
  return std::nullopt;
}

// Installers, uninstallers and helpers that lie beside a program.
bool is_helper_name(std::string name) {
  std::ranges::transform(name, name.begin(), [](unsigned char c) {
    // Lowers ASCII letters alone, whatever the locale, so that "Setup" matches the lower-case
    // words below.
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  constexpr std::array<std::string_view, 6> kHelperWords = {
      "uninstall", "setup", "updater", "crashpad", "crashreporter", "notification_helper"};
  return name.starts_with("unins") || std::ranges::any_of(kHelperWords, [&](std::string_view word) {
           return name.find(word) != std::string::npos;
         });
}

bool is_program_file(const fs::directory_entry& entry) {
  std::error_code ignored;
  return entry.is_regular_file(ignored) && ::access(entry.path().c_str(), X_OK) == 0 &&
         !is_helper_name(entry.path().filename().string());
}

// The largest program file directly in the folder; the first of equal sizes stays.
std::optional<std::string> largest_program_in(const std::string& folder) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  std::optional<std::string> best;
  std::uintmax_t best_size = 0;
  // A folder that is missing or unreadable sets `error` at once and gives no program. An error
  // midway ends the loop but keeps the best file so far.
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    if (!is_program_file(*it)) {
      continue;
    }
    std::error_code size_error;
    const std::uintmax_t size = it->file_size(size_error);
    // Without the test of `best`, a first file of 0 bytes could not be taken, since 0 is not
    // larger than the initial size.
    if (!size_error && (!best || size > best_size)) {
      best = it->path().string();
      best_size = size;
    }
  }
  return best;
}

// Folder order outranks size: a small program in the first folder beats a large one in the second.
std::optional<std::string> in_install_folders(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (auto found = largest_program_in(folder)) {
      return found;
    }
  }
  return std::nullopt;
}

std::optional<std::string> on_search_path(const char* name) {
  const GText found(g_find_program_in_path(name));
  if (found && is_existing_file(found.get())) {
    return std::string(found.get());
  }
  return std::nullopt;
}

// An entry's program as a file: its Exec's first word, found on PATH when it is a bare name.
std::optional<std::string> executable_of(GAppInfo* info) {
  const char* executable = g_app_info_get_executable(info);
  if (executable == nullptr || *executable == '\0') {
    return std::nullopt;
  }
  if (g_path_is_absolute(executable)) {
    return is_existing_file(executable) ? std::optional<std::string>(executable) : std::nullopt;
  }
  return on_search_path(executable);
}

bool is_terminal_entry(GDesktopAppInfo* info) {
  if (g_desktop_app_info_get_boolean(info, "Terminal")) {
    return true;
  }
  const char* categories = g_desktop_app_info_get_categories(info);
  return categories != nullptr &&
         std::string_view(categories).find("TerminalEmulator") != std::string_view::npos;
}

bool equals_ascii_ignoring_case(std::string_view a, std::string_view b) {
  // The lengths are compared first, as the comparison after it looks at no more than `a.size()`
  // characters and would take a mere prefix for a match.
  return a.size() == b.size() && g_ascii_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool exec_basename_is(GDesktopAppInfo* info, const std::vector<std::string>& names) {
  const char* executable = g_app_info_get_executable(G_APP_INFO(info));
  if (executable == nullptr) {
    return false;
  }
  const GText base(g_path_get_basename(executable));
  // The whole file name must match, case included: "/usr/bin/foo" passes for "foo" but not for
  // "fo" or "Foo".
  return std::ranges::find(names, std::string_view(base.get())) != names.end();
}

bool name_is(GDesktopAppInfo* info, std::string_view display_name) {
  const char* name = g_app_info_get_name(G_APP_INFO(info));
  return name != nullptr && equals_ascii_ignoring_case(name, display_name);
}

using EntryTest = std::function<bool(GDesktopAppInfo*)>;

// The entries GIO's index finds for the words, narrowed to those that pass the test; the
// index is kept current by GIO itself, so no entry file is read here but the matches.
std::optional<std::string> desktop_entry_program(const std::string& words,
                                                 const ProgramQuery& query, const EntryTest& test) {
  if (words.empty()) {
    return std::nullopt;
  }
  // Returns a null-ended array of groups, better matches first, each group a null-ended array of
  // entry ids.
  gchar*** groups = g_desktop_app_info_search(words.c_str());
  std::optional<std::string> found;
  // Goes on after a find, because each group has to be freed; the inner loop is the one that
  // stops.
  for (gchar*** group = groups; *group != nullptr; ++group) {
    for (gchar** id = *group; *id != nullptr && !found; ++id) {
      const DesktopInfo info(g_desktop_app_info_new(*id));
      if (!info || (!query.may_be_terminal && is_terminal_entry(info.get())) || !test(info.get())) {
        continue;
      }
      // Stays empty when the entry's program is not on the disk, and the search moves on to the
      // next entry.
      found = executable_of(G_APP_INFO(info.get()));
    }
    g_strfreev(*group);
  }
  g_free(groups);
  return found;
}

std::optional<std::string> default_handler_program(const ProgramQuery& query) {
  if (query.handles_type.empty()) {
    return std::nullopt;
  }
  const AppInfo info(g_app_info_get_default_for_type(query.handles_type.c_str(), FALSE));
  if (!info) {
    return std::nullopt;
  }
  // GAppInfo is an interface, so the type is checked before the cast to a desktop entry.
  if (G_IS_DESKTOP_APP_INFO(info.get()) && !query.may_be_terminal &&
      is_terminal_entry(G_DESKTOP_APP_INFO(info.get()))) {
    return std::nullopt;
  }
  return executable_of(info.get());
}

std::optional<std::string> by_executable_names(const ProgramQuery& query) {
  // All names are tried among the desktop entries before any is tried on PATH, so an entry for the
  // second name beats a bare file for the first.
  for (const std::string& name : query.executable_names) {
    const std::vector<std::string> one{name};
    if (auto found = desktop_entry_program(
            name, query, [&](GDesktopAppInfo* info) { return exec_basename_is(info, one); })) {
      return found;
    }
  }
  for (const std::string& name : query.executable_names) {
    if (auto found = on_search_path(name.c_str())) {
      return found;
    }
  }
  return std::nullopt;
}

std::optional<std::string> find_program(const ProgramQuery& query) {
  if (auto found = default_handler_program(query)) {
    return found;
  }
  if (auto found = first_existing(query.candidates)) {
    return found;
  }
  if (auto found = in_install_folders(query.install_folders)) {
    return found;
  }
  if (auto found = by_executable_names(query)) {
    return found;
  }
  // The index also matches parts of names and keywords, so the entry's full name is compared
  // again.
  return desktop_entry_program(query.display_name, query, [&](GDesktopAppInfo* info) {
    return name_is(info, query.display_name);
  });
}

std::string search_path() {
  const char* path = std::getenv("PATH");
  // An unset PATH reads as empty, since a string cannot be built from null.
  return path == nullptr ? std::string() : std::string(path);
}

}  // namespace

std::vector<std::optional<std::string>> GioProgramLookup::find_programs(
    std::span<const ProgramQuery> queries) {
  // Held through the whole search, so a second caller with the same question waits and then gets
  // the kept answers.
  const std::lock_guard lock(mutex_);
  std::string path = search_path();
  if (path == searched_path_ && std::ranges::equal(queries, asked_)) {
    return found_;
  }
  std::vector<std::optional<std::string>> found;
  found.reserve(queries.size());
  for (const ProgramQuery& query : queries) {
    // A query without a result still takes its place, so answers line up with queries by index.
    found.push_back(find_program(query));
  }
  searched_path_ = std::move(path);
  // Copied, because the span does not own the caller's queries and the next call compares against
  // them.
  asked_.assign(queries.begin(), queries.end());
  found_ = found;
  return found;
}

}  // namespace mirevast::platform
