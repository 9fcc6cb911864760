#include "shell/desktop/process_restart.hpp"

#include <linux/close_range.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <gio/gio.h>

#include "logging/logging.hpp"

namespace mirevast::shell {

namespace {

constexpr std::string_view kTarget = "mirevast::shell::desktop::process_restart";

std::atomic<bool> restart_requested{false};

// Synchronously, so the new start finds the name free and becomes the instance itself.
void release_bus_name(const std::string& name) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) {
    return;
  }
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
      g_variant_new("(s)", name.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (reply != nullptr) {
    g_variant_unref(reply);
  }
  g_object_unref(bus);
}

}  // namespace

void request_restart() {
  restart_requested = true;
  if (GApplication* app = g_application_get_default(); app != nullptr) {
    g_application_quit(app);
  }
}

void restart_if_requested(const std::filesystem::path& program, const std::string& application_id,
                          char** argv) {
  if (!restart_requested) {
    return;
  }
  release_bus_name(application_id);
  logging::info(kTarget, "restarting");
  // The new start must not inherit this one's display connection, database files or sockets.
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  execv(program.c_str(), argv);
  logging::error(kTarget, "restart failed", {{"error", std::strerror(errno)}});
}

}  // namespace mirevast::shell
