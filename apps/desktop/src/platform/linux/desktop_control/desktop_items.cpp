// Items handed to the desktop: a path into the user's trash (GIO, with its trashinfo), an item
// shown selected in the file manager (its D-Bus interface, which shows and never opens), an
// address to its default program.

#include <gio/gio.h>

#include "platform/linux/desktop_control/linux_desktop_control.hpp"

namespace mirevast::platform {

namespace {

constexpr int kFileManagerTimeoutMs = 5000;

// Takes over the error: the message is copied before it is freed, so the caller's pointer must not
// be used afterwards. A null error gives the fallback.
std::string taken_message(GError* error, std::string_view fallback) {
  std::string text = error == nullptr ? std::string(fallback) : std::string(error->message);
  g_clear_error(&error);
  return text;
}

}  // namespace

std::expected<void, std::string> LinuxDesktopControl::trash(const std::string& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  GError* error = nullptr;
  const gboolean trashed = g_file_trash(file, nullptr, &error);
  // Dropped before the result is looked at, so both returns leave nothing behind.
  g_object_unref(file);
  if (trashed == FALSE) {
    return std::unexpected(taken_message(error, "Papierkorb nicht erreichbar"));
  }
  return {};
}

std::expected<void, std::string> LinuxDesktopControl::show_item(const std::string& path) {
  GError* error = nullptr;
  // This is the process's shared session bus; the later unref gives back only our reference and
  // does not close it for others.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    return std::unexpected(taken_message(error, "keine Sitzung"));
  }
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  GVariantBuilder items;
  g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
  // The conversion gives null for a path that is not absolute. The builder copies the string,
  // which is why the URI can be freed before the call.
  g_variant_builder_add(&items, "s", uri == nullptr ? "" : uri);
  g_free(uri);
  // "(ass)" is an array of strings followed by one string. Building the tuple uses up the builder,
  // and the call takes over the floating tuple, so neither is freed here. Without a reply within
  // 5000 ms the call fails with an error.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &items, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, kFileManagerTimeoutMs, nullptr, &error);
  g_object_unref(bus);
  if (reply == nullptr) {
    return std::unexpected(taken_message(error, "Dateimanager nicht erreichbar"));
  }
  g_variant_unref(reply);
  return {};
}

std::expected<void, std::string> LinuxDesktopControl::open_address(const std::string& address) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error) == FALSE) {
    return std::unexpected(taken_message(error, "kein Programm für diese Adresse"));
  }
  return {};
}

}  // namespace mirevast::platform
