#pragma once
// The programs the assistant knows without being told: five browsers, the file manager, two
// shells and three applications, each with where it usually lies on this system and what it
// can be released for. Fixed at build time; the store writes one row per entry.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domains/app_control/app_capability.hpp"

namespace mirevast::app_control {

// Stored and sent as snake_case; the catalogue uses the first three.
enum class AppKind { browser, file_manager, desktop_app, web_app, custom };

std::string_view kind_name(AppKind kind);
// Unknown texts, "desktop_app" included, read as desktop_app.
AppKind kind_from_name(std::string_view name);

struct CatalogEntry {
  std::string_view key;
  std::string_view display_name;
  AppKind kind;
  // Path templates tried in order; "{HOME}" and "{XDG_DATA_HOME}" stand for those folders.
  std::vector<std::string_view> candidates;
  // Folders whose largest program file is taken when its name varies.
  std::vector<std::string_view> install_folders = {};
  std::vector<AppCapability> supported;
  std::optional<std::string_view> launch_target = {};
  // A content type whose default handler is the program ("inode/directory").
  std::string_view handles_type = {};
  bool is_shell = false;
  // Another build of the program that a candidate may find, by its file name, with the name it
  // goes by: the user is shown what runs.
  std::vector<std::pair<std::string_view, std::string_view>> named_builds = {};
};

std::span<const CatalogEntry> catalog();

// Exact, case-sensitive.
const CatalogEntry* find_catalog_entry(std::string_view key);

// The name of the entry as found at `executable`: a named build's own, else the entry's.
std::string_view shown_name(const CatalogEntry& entry,
                            const std::optional<std::string>& executable);

// None when a placeholder is unknown or its folder cannot be told.
std::optional<std::string> expand_path_template(std::string_view path_template);

// The entry's candidates that expand, in order; empty for a key without an entry.
std::vector<std::string> catalog_paths(std::string_view key);

}  // namespace mirevast::app_control
