/*
 * Decides whether a built-in command may be called by looking its key up in fixed tables, one list
 * of command names per service. built_in_allowed first checks the calling window and origin, then
 * splits the key at its bar and needs both halves to match the same entry. Whatever is not listed
 * is denied, so a new command stays closed until its name is added here. The tables are constant,
 * so a decision depends on the arguments alone.
 */
#include "shell/desktop/builtin_permissions.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "shell/desktop/app_config.hpp"

namespace mirevast::shell {

namespace {

// One row of the permission table. Both members only refer to their data: the span views one of
// the constant arrays below, which live as long as the program, so a row must not be built from a
// temporary list.
struct Service {
  std::string_view name;
  std::span<const std::string_view> commands;
};

// The size of each table has to equal its number of names. A larger size would compile and fill
// the rest with empty names, and then a key with nothing after the bar, such as "plugin:app|",
// would be allowed. Of this list, run_built_in answers name, identifier and version; the others
// pass the check and would get its refusal.
constexpr std::array<std::string_view, 8> kApp{
    "bundle_type",       "identifier",      "name",
    "register_listener", "remove_listener", "supports_multiple_windows",
    "version",           "app_version"};
// run_built_in passes the whole "plugin:autostart|" group on, so this list decides which of its
// names get through.
constexpr std::array<std::string_view, 3> kAutostartCommands{"disable", "enable", "is_enabled"};
constexpr std::array<std::string_view, 3> kDialog{"message", "open", "save"};
constexpr std::array<std::string_view, 4> kEvent{"emit", "emit_to", "listen", "unlisten"};
constexpr std::array<std::string_view, 5> kImage{"from_bytes", "from_path", "new", "rgba", "size"};
constexpr std::array<std::string_view, 22> kMenu{"append",
                                                 "create_default",
                                                 "get",
                                                 "insert",
                                                 "is_checked",
                                                 "is_enabled",
                                                 "items",
                                                 "new",
                                                 "popup",
                                                 "prepend",
                                                 "remove",
                                                 "remove_at",
                                                 "set_accelerator",
                                                 "set_as_app_menu",
                                                 "set_as_help_menu_for_nsapp",
                                                 "set_as_window_menu",
                                                 "set_as_windows_menu_for_nsapp",
                                                 "set_checked",
                                                 "set_enabled",
                                                 "set_icon",
                                                 "set_text",
                                                 "text"};
// As with autostart, the names are sorted out here, while run_built_in forwards whatever follows
// "plugin:opener|" together with the arguments.
constexpr std::array<std::string_view, 3> kOpenerCommands{"open_path", "open_url",
                                                          "reveal_item_in_dir"};
constexpr std::array<std::string_view, 8> kPath{
    "basename", "dirname",   "extname", "is_absolute",
    "join",     "normalize", "resolve", "resolve_directory"};
constexpr std::array<std::string_view, 1> kProcess{"restart"};
constexpr std::array<std::string_view, 1> kResources{"close"};
constexpr std::array<std::string_view, 12> kTray{"get_by_id",
                                                 "new",
                                                 "remove_by_id",
                                                 "set_icon",
                                                 "set_icon_as_template",
                                                 "set_icon_with_as_template",
                                                 "set_menu",
                                                 "set_show_menu_on_left_click",
                                                 "set_temp_dir_path",
                                                 "set_title",
                                                 "set_tooltip",
                                                 "set_visible"};
constexpr std::array<std::string_view, 4> kUpdater{"check", "download", "download_and_install",
                                                   "install"};
constexpr std::array<std::string_view, 4> kWebview{"get_all_webviews", "internal_toggle_devtools",
                                                   "webview_position", "webview_size"};
// set_fullscreen and is_fullscreen have a branch in run_built_in. Listing a name here only permits
// the call; it takes a branch there as well before the call does anything.
constexpr std::array<std::string_view, 29> kWindow{"activity_name",
                                                   "available_monitors",
                                                   "current_monitor",
                                                   "cursor_position",
                                                   "get_all_windows",
                                                   "inner_position",
                                                   "inner_size",
                                                   "internal_toggle_maximize",
                                                   "is_always_on_top",
                                                   "is_closable",
                                                   "is_decorated",
                                                   "is_enabled",
                                                   "is_focused",
                                                   "is_fullscreen",
                                                   "is_maximizable",
                                                   "is_maximized",
                                                   "is_minimizable",
                                                   "is_minimized",
                                                   "is_resizable",
                                                   "is_visible",
                                                   "monitor_from_point",
                                                   "outer_position",
                                                   "outer_size",
                                                   "primary_monitor",
                                                   "scale_factor",
                                                   "scene_identifier",
                                                   "set_fullscreen",
                                                   "theme",
                                                   "title"};

// Pairs each service with its own list, because a command name alone says too little: is_enabled
// appears under autostart, menu and window, yet "plugin:app|is_enabled" is denied. A list without
// a row here has no effect.
const std::array<Service, 14> kAllowed{{
    {"app", kApp},
    {"autostart", kAutostartCommands},
    {"dialog", kDialog},
    {"event", kEvent},
    {"image", kImage},
    {"menu", kMenu},
    {"opener", kOpenerCommands},
    {"path", kPath},
    {"process", kProcess},
    {"resources", kResources},
    {"tray", kTray},
    {"updater", kUpdater},
    {"webview", kWebview},
    {"window", kWindow},
}};

}  // namespace

// Looks at the prefix alone, so it is also true for unknown services and for the bare "plugin:";
// it says nothing about permission.
bool is_built_in(std::string_view name) {
  return name.starts_with(kBuiltInPrefix);
}

bool built_in_allowed(std::string_view key, std::string_view window_label, bool app_origin) {
  // The prefix test also guards the substr below, which throws when the key is shorter than the
  // prefix.
  if (window_label != kMainWindow || !app_origin || !is_built_in(key)) {
    return false;
  }
  std::string_view rest = key.substr(kBuiltInPrefix.size());
  std::size_t bar = rest.find('|');
  // Without this return, npos + 1 would wrap to 0 and the whole rest would be taken for both
  // service and command.
  if (bar == std::string_view::npos) {
    return false;
  }
  // For "plugin:window|set_fullscreen" the rest is "window|set_fullscreen" and the bar sits at 6,
  // which gives "window" and "set_fullscreen". Only the first bar splits: "app|name|x" yields the
  // command "name|x", which no list holds.
  std::string_view service = rest.substr(0, bar);
  std::string_view command = rest.substr(bar + 1);
  // Names are compared whole and case-sensitively, so neither "Window" nor "set_full" matches
  // anything.
  return std::ranges::any_of(kAllowed, [&](const Service& s) {
    return s.name == service && std::ranges::find(s.commands, command) != s.commands.end();
  });
}

}  // namespace mirevast::shell
