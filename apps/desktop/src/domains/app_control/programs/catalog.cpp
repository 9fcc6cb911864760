/*
 * Answers which programs are built in, where each may lie and under which name it is shown, from
 * one table that is built once and not changed afterwards. The lookup by key and the whole-list
 * view point into that table instead of copying it. Path templates are expanded when a caller
 * asks, from the environment as it is at that moment, and nothing here checks whether a file
 * exists. Kinds become text and come back through a second table whose order follows the enum.
 */
#include "domains/app_control/programs/catalog.hpp"

#include <array>
#include <cstdlib>

namespace mirevast::app_control {

namespace {

using enum AppCapability;

// Indexed by the value of AppKind, so the order must be that of the enum: web_app has value 3 and
// its name stands at index 3. A new kind needs its name at the matching position, or both
// conversions go wrong.
constexpr std::array<std::string_view, 5> kKindNames = {"browser", "file_manager", "desktop_app",
                                                        "web_app", "custom"};

// The desktop set plus web_search, which no other set holds.
constexpr std::array<AppCapability, 7> kBrowserCapabilities = {
    launch, focus, open_path, type_text, send_keys, mouse, web_search};
// The file changes occur in this set alone; typing, keys and mouse are left out.
constexpr std::array<AppCapability, 6> kFileManagerCapabilities = {
    launch, focus, open_path, file_write, file_move, file_delete};
constexpr std::array<AppCapability, 6> kDesktopCapabilities = {launch,    focus,     open_path,
                                                               type_text, send_keys, mouse};

// N is deduced, so one function serves sets of different sizes.
template <std::size_t N>
std::vector<AppCapability> capability_list(const std::array<AppCapability, N>& capabilities) {
  // The braces pick the iterator-range constructor: an iterator does not convert to AppCapability,
  // so they cannot mean a list of two elements.
  return {capabilities.begin(), capabilities.end()};
}

// Made on first use, so that a reader during another file's start-up finds it complete.
const std::vector<CatalogEntry>& catalog_entries() {
  // Fields must stand in the order of the struct, as designated initializers demand; those left
  // out take their defaults. The texts are literals, so the views in an entry stay valid for the
  // whole run.
  static const std::vector<CatalogEntry> entries = {
      {.key = "browser.chrome",
       .display_name = "Google Chrome",
       .kind = AppKind::browser,
       .candidates = {"/usr/bin/google-chrome-stable", "/usr/bin/google-chrome",
                      "/opt/google/chrome/chrome", "/usr/bin/chromium"},
       .supported = capability_list(kBrowserCapabilities),
       .named_builds = {{"chromium", "Chromium"}, {"chromium-browser", "Chromium"}}},
      {.key = "browser.edge",
       .display_name = "Microsoft Edge",
       .kind = AppKind::browser,
       .candidates = {"/usr/bin/microsoft-edge-stable", "/usr/bin/microsoft-edge",
                      "/opt/microsoft/msedge/msedge"},
       .supported = capability_list(kBrowserCapabilities)},
      {.key = "browser.firefox",
       .display_name = "Mozilla Firefox",
       .kind = AppKind::browser,
       .candidates = {"/usr/bin/firefox", "/usr/bin/firefox-esr"},
       .supported = capability_list(kBrowserCapabilities)},
      {.key = "browser.brave",
       .display_name = "Brave",
       .kind = AppKind::browser,
       .candidates = {"/usr/bin/brave-browser", "/usr/bin/brave-browser-stable",
                      "/opt/brave.com/brave/brave"},
       .supported = capability_list(kBrowserCapabilities)},
      {.key = "browser.opera",
       .display_name = "Opera",
       .kind = AppKind::browser,
       .candidates = {"/usr/bin/opera", "/usr/lib/x86_64-linux-gnu/opera/opera"},
       .supported = capability_list(kBrowserCapabilities)},
      {.key = "file_manager",
       .display_name = "Datei-Explorer",
       .kind = AppKind::file_manager,
       .candidates = {"/usr/bin/nautilus", "/usr/bin/dolphin", "/usr/bin/thunar",
                      "/usr/bin/pcmanfm", "/usr/bin/nemo", "/usr/bin/caja"},
       .supported = capability_list(kFileManagerCapabilities),
       .handles_type = "inode/directory"},
      {.key = "vscode",
       .display_name = "Visual Studio Code",
       .kind = AppKind::desktop_app,
       .candidates = {"/usr/bin/code", "/usr/share/code/code", "/snap/bin/code"},
       .supported = capability_list(kDesktopCapabilities)},
      {.key = "tradingview",
       .display_name = "TradingView",
       .kind = AppKind::desktop_app,
       .candidates = {"/opt/TradingView/tradingview", "/usr/bin/tradingview",
                      "/snap/bin/tradingview"},
       .install_folders = {"/opt/TradingView", "{XDG_DATA_HOME}/TradingView"},
       .supported = capability_list(kDesktopCapabilities),
       .launch_target = "https://www.tradingview.com/chart/"},
      {.key = "shell.cmd",
       .display_name = "Shell (sh)",
       .kind = AppKind::desktop_app,
       .candidates = {"/bin/sh"},
       .supported = {shell},
       .is_shell = true},
      {.key = "shell.powershell",
       .display_name = "Bash",
       .kind = AppKind::desktop_app,
       .candidates = {"/bin/bash"},
       .supported = {shell},
       .is_shell = true},
      {.key = "plomvek_journal",
       .display_name = "Plomvek Journal",
       .kind = AppKind::desktop_app,
       .candidates = {"{XDG_DATA_HOME}/plomvek-journal/plomvek-journal",
                      "{HOME}/.local/bin/plomvek-journal", "/opt/Plomvek Journal/plomvek-journal",
                      "/usr/bin/plomvek-journal"},
       .install_folders = {"{XDG_DATA_HOME}/plomvek-journal", "/opt/Plomvek Journal"},
       .supported = capability_list(kDesktopCapabilities)},
  };
  return entries;
}

// Copied at once, because a later change of the environment may invalidate the pointer. A variable
// set to nothing gives an empty string, which is not the same as none.
std::optional<std::string> environment_text(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) {
    return std::nullopt;
  }
  return std::string(value);
}

// XDG_DATA_HOME falls back to its default below the home folder, as every desktop reads it.
std::optional<std::string> placeholder_value(std::string_view name) {
  if (name == "HOME") {
    return environment_text("HOME");
  }
  if (name == "XDG_DATA_HOME") {
    // An empty value counts as unset: with HOME=/home/u the result is then /home/u/.local/share.
    if (auto value = environment_text("XDG_DATA_HOME"); value && !value->empty()) {
      return value;
    }
    if (auto home = environment_text("HOME")) {
      return *home + "/.local/share";
    }
  }
  return std::nullopt;
}

}  // namespace

std::string_view kind_name(AppKind kind) {
  // There is no range check; a value cast from outside the enumerators would read beyond the
  // table.
  return kKindNames[static_cast<std::size_t>(kind)];
}

// Searches the table kind_name reads and turns the position back into the enum. Case matters:
// "custom" is found at index 4, "Custom" is not found and ends as desktop_app.
AppKind kind_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i) {
    if (kKindNames[i] == name) {
      return static_cast<AppKind>(i);
    }
  }
  return AppKind::desktop_app;
}

std::span<const CatalogEntry> catalog() {
  return catalog_entries();
}

// The pointer leads into the static table: the caller does not own it and may keep it. Null means
// that no entry has the key.
const CatalogEntry* find_catalog_entry(std::string_view key) {
  for (const CatalogEntry& entry : catalog_entries()) {
    if (entry.key == key) {
      return &entry;
    }
  }
  return nullptr;
}

std::string_view shown_name(const CatalogEntry& entry,
                            const std::optional<std::string>& executable) {
  if (executable) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare name is taken whole. In
    // /usr/bin/chromium the last slash is at 8 and the view starts at 9, which shows that Chrome's
    // entry as "Chromium".
    const std::string_view file = std::string_view(*executable).substr(executable->rfind('/') + 1);
    for (const auto& [build_file, name] : entry.named_builds) {
      if (file == build_file) {
        return name;
      }
    }
  }
  return entry.display_name;
}

// Copies the text up to each placeholder, then its value, and goes on behind the closing brace. A
// value is not scanned again, so braces inside a folder name survive.
std::optional<std::string> expand_path_template(std::string_view path_template) {
  std::string result;
  std::string_view rest = path_template;
  for (;;) {
    const std::size_t open = rest.find('{');
    if (open == std::string_view::npos) {
      return result.append(rest);
    }
    const std::size_t close = rest.find('}', open);
    // An opening brace that is never closed makes the whole template unusable instead of passing
    // as text.
    if (close == std::string_view::npos) {
      return std::nullopt;
    }
    result.append(rest.substr(0, open));
    // For "{HOME}/x" open is 0 and close is 5, so the four characters from index 1 are the name.
    const auto value = placeholder_value(rest.substr(open + 1, close - open - 1));
    if (!value) {
      return std::nullopt;
    }
    result.append(*value);
    rest = rest.substr(close + 1);
  }
}

// Templates that fail to expand are skipped, so an index here need not match the one in
// candidates. The install folders are not part of the result.
std::vector<std::string> catalog_paths(std::string_view key) {
  std::vector<std::string> paths;
  if (const CatalogEntry* entry = find_catalog_entry(key)) {
    for (const std::string_view candidate : entry->candidates) {
      if (auto path = expand_path_template(candidate)) {
        paths.push_back(std::move(*path));
      }
    }
  }
  return paths;
}

}  // namespace mirevast::app_control
