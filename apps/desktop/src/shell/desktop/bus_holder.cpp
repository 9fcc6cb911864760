/*
 * Finds out whether another program holds the application's name on the session bus but no longer
 * answers. It asks the bus for the owner and its process id, then calls the owner itself with a
 * time limit. Only a timeout of that last call yields a text; a failure on the way there counts as
 * no finding, so the start goes on. The calls block the calling thread.
 */
#include "shell/desktop/bus_holder.hpp"

#include <chrono>
#include <memory>

#include <gio/gio.h>

#include "shell/profile_instance.hpp"

namespace mirevast::shell {

namespace {

// The bus itself answers at once; only the holder is waited for.
constexpr int kBusAnswerMs = 5000;

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using Reply = std::unique_ptr<GVariant, VariantUnref>;

// Gives an empty Reply when the call fails or the answer has another type than answer_type. A
// floating GVariant passed as arguments is taken over by the call, so callers do not free it.
Reply ask_bus(GDBusConnection* bus, const char* method, GVariant* arguments,
              const char* answer_type) {
  return Reply(g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", method, arguments,
                                           G_VARIANT_TYPE(answer_type), G_DBUS_CALL_FLAGS_NONE,
                                           kBusAnswerMs, nullptr, nullptr));
}

// Where the toolkit puts an application's objects: the name with "." as "/" and "-" as "_".
std::string object_path_of(const std::string& application_id) {
  // "org.example.my-app" becomes "/org/example/my_app".
  std::string path = "/" + application_id;
  for (char& c : path) {
    c = c == '.' ? '/' : c == '-' ? '_' : c;
  }
  return path;
}

}  // namespace

std::optional<std::string> unanswering_bus_holder(const std::string& application_id) {
  const std::unique_ptr<GDBusConnection, ObjectUnref> bus(
      g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!bus) {
    return std::nullopt;
  }
  const Reply owner =
      ask_bus(bus.get(), "GetNameOwner", g_variant_new("(s)", application_id.c_str()), "(s)");
  if (!owner) {
    return std::nullopt;
  }
  // "&s" borrows the string from owner, which therefore has to outlive the last use of unique_name
  // in the call below.
  const gchar* unique_name = nullptr;
  g_variant_get(owner.get(), "(&s)", &unique_name);
  std::optional<long> pid;
  if (const Reply process = ask_bus(bus.get(), "GetConnectionUnixProcessID",
                                    g_variant_new("(s)", unique_name), "(u)")) {
    // "u" writes exactly 32 bits, so the number is read into a guint32 and then widened. If the
    // bus gives no id, pid stays empty and the check continues.
    guint32 number = 0;
    g_variant_get(process.get(), "(u)", &number);
    pid = number;
  }
  // Its actions are described from its main loop, as the toolkit's hand-over asks first.
  const auto wait = hand_over_wait();
  const auto started = std::chrono::steady_clock::now();
  GError* error = nullptr;
  // Addressed to the unique name, so the answer comes from the very connection whose process id
  // was asked for, even if the name changes hands meanwhile.
  const Reply described(g_dbus_connection_call_sync(
      bus.get(), unique_name, object_path_of(application_id).c_str(), "org.gtk.Actions",
      "DescribeAll", nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
      static_cast<int>(wait.count()), nullptr, &error));
  const bool timed_out =
      error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
  g_clear_error(&error);
  // An error other than the timeout, such as an unknown method or a holder that has just quit, is
  // not a hang.
  if (described || !timed_out) {
    return std::nullopt;
  }
  return unanswered_text(pid, std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - started));
}

}  // namespace mirevast::shell
