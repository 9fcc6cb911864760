/*
 * Carries out the page's requests to open a link, open a file or show a file in its folder. Links
 * must pass url_in_open_scope and files scoped_path before a desktop program is asked; otherwise
 * the answer is a refusal. Files are turned into URIs, so opening and the folder fallback share
 * launch with the links.
 */
#include "shell/desktop/opener.hpp"

#include <gio/gio.h>

#include <filesystem>
#include <string>

#include "logging/logging.hpp"
#include "runtime/app_dirs.hpp"
#include "shell/desktop/opener_scope.hpp"

namespace mirevast::shell {

namespace {

constexpr std::string_view kTarget = "mirevast::shell::desktop::opener";

// A missing argument and one of the wrong type both read as "", which scoped_path refuses.
std::string text_argument(const Json& args, const char* name) {
  return args.contains(name) && args[name].is_string() ? args[name].get<std::string>() : "";
}

commands::Outcome launch(const std::string& uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error) == FALSE) {
    logging::warn(kTarget, "no program opened the item",
                  {{"error", error == nullptr ? "" : error->message}});
    g_clear_error(&error);
    return commands::refusal("Kein Programm konnte das Element öffnen.");
  }
  return Json(nullptr);
}

std::string file_uri(const std::filesystem::path& path) {
  // Needs an absolute path, which the scope check has already required, and escapes special
  // characters: a space becomes %20.
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string out = uri == nullptr ? "" : uri;
  g_free(uri);
  return out;
}

// The file manager selects the file in its folder; without one, the folder opens.
commands::Outcome reveal(const std::filesystem::path& path) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  GVariant* reply = nullptr;
  if (bus != nullptr) {
    std::string uri = file_uri(path);
    const gchar* uris[] = {uri.c_str(), nullptr};
    // Waits at most 5000 milliseconds. Errors are not collected, because a null reply is enough to
    // choose the fallback.
    reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    g_object_unref(bus);
  }
  if (reply != nullptr) {
    g_variant_unref(reply);
    return Json(nullptr);
  }
  // Reached without a session bus as well as after a failed call. The parent is opened, so the
  // file itself is not launched.
  return launch(file_uri(path.parent_path()));
}

// Gives nothing when the path is missing, the data folder is unknown or the path is out of scope;
// the page gets the same refusal for all three.
std::optional<std::filesystem::path> scoped_path(const Json& args) {
  std::filesystem::path path = text_argument(args, "path");
  auto data = runtime::data_dir();
  if (path.empty() || !data || !path_in_open_scope(path, *data)) {
    return std::nullopt;
  }
  return path;
}

}  // namespace

commands::Outcome run_opener_command(std::string_view command, const Json& args) {
  if (command == "open_url") {
    std::string url = text_argument(args, "url");
    return url_in_open_scope(url) ? launch(url)
                                  : commands::refusal("Dieser Link darf nicht geöffnet werden.");
  }
  auto path = scoped_path(args);
  if (!path) {
    return commands::refusal("Diese Datei darf nicht geöffnet werden.");
  }
  return command == "open_path" ? launch(file_uri(*path)) : reveal(*path);
}

}  // namespace mirevast::shell
