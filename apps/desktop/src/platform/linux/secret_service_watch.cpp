/*
 * Runs a private bus connection and main loop on one thread and turns bus events into reports of
 * the keyring's state. The constructor starts the thread; run() registers a name watch and a
 * signal subscription, whose callbacks all end in tell(), which asks the service for its default
 * collection's lock and passes the answer to the Seen callback. The callbacks share one Watching
 * record without a lock because they run on that thread alone. The destructor ends the loop
 * through a source in its own context and joins before freeing anything.
 */
#include "platform/linux/secret_service_watch.hpp"

#include <gio/gio.h>

namespace mirevast::platform {

namespace {

constexpr const char* kServiceName = "org.freedesktop.secrets";
constexpr const char* kServicePath = "/org/freedesktop/secrets";
constexpr const char* kServiceInterface = "org.freedesktop.Secret.Service";
constexpr const char* kCollectionInterface = "org.freedesktop.Secret.Collection";
// A keyring that does not answer this soon is asked again at its next change.
constexpr int kCallTimeoutMs = 2000;

// Lives on the stack of run() and borrows both pointers, so it is valid just as long as the loop
// there and its registrations.
struct Watching {
  GDBusConnection* bus;
  const SecretServiceWatch::Seen* seen;
  bool there = false;
};

// Asked without starting a service: the watch must not bring up a keyring nobody uses.
GVariant* ask_service(GDBusConnection* bus, const gchar* path, const gchar* interface,
                      const gchar* method, GVariant* arguments, const GVariantType* reply) {
  // Blocks the watch's loop until the answer or the timeout. Errors are dropped: a missing owner,
  // a timeout and a reply of another type all come back as null.
  return g_dbus_connection_call_sync(bus, kServiceName, path, interface, method, arguments, reply,
                                     G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr,
                                     nullptr);
}

std::optional<bool> default_collection_locked(GDBusConnection* bus) {
  g_autoptr(GVariant) alias = ask_service(bus, kServicePath, kServiceInterface, "ReadAlias",
                                          g_variant_new("(s)", "default"), G_VARIANT_TYPE("(o)"));
  if (alias == nullptr) {
    return std::nullopt;
  }
  const gchar* path = nullptr;
  g_variant_get(alias, "(&o)", &path);
  // The service answers with the path "/" when no collection carries the alias, so there is no
  // lock to ask about.
  if (g_strcmp0(path, "/") == 0) {
    return std::nullopt;
  }
  g_autoptr(GVariant) reply =
      ask_service(bus, path, "org.freedesktop.DBus.Properties", "Get",
                  g_variant_new("(ss)", kCollectionInterface, "Locked"), G_VARIANT_TYPE("(v)"));
  if (reply == nullptr) {
    return std::nullopt;
  }
  g_autoptr(GVariant) locked = nullptr;
  g_variant_get(reply, "(v)", &locked);
  // The property comes wrapped in a variant that could hold any type, and reading a boolean out of
  // another type is an error in GLib.
  if (!g_variant_is_of_type(locked, G_VARIANT_TYPE_BOOLEAN)) {
    return std::nullopt;
  }
  return g_variant_get_boolean(locked) != FALSE;
}

// Asks afresh at every event instead of reading the signal's contents, so the same state may be
// reported twice in a row. With the service gone nothing is asked and default_locked stays empty.
void tell(Watching& watching) {
  SecretServiceSeen seen{.there = watching.there};
  if (watching.there) {
    seen.default_locked = default_collection_locked(watching.bus);
  }
  (*watching.seen)(seen);
}

void on_appeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
  auto& watching = *static_cast<Watching*>(data);
  watching.there = true;
  tell(watching);
}

// Also called at the start when the name has no owner, which gives the first report for a session
// without a keyring.
void on_vanished(GDBusConnection*, const gchar*, gpointer data) {
  auto& watching = *static_cast<Watching*>(data);
  watching.there = false;
  tell(watching);
}

// The service says so of every collection whose lock (or anything else) changed.
void on_collection_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                           GVariant*, gpointer data) {
  auto& watching = *static_cast<Watching*>(data);
  // A change seen before on_appeared needs no report of its own, because on_appeared asks for the
  // current state anyway.
  if (watching.there) {
    tell(watching);
  }
}

gboolean quit_loop(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_REMOVE;
}

}  // namespace

// The thread starts within the initialiser list, so `seen` may be called before the constructor
// has returned.
SecretServiceWatch::SecretServiceWatch(Seen seen)
    : seen_(std::move(seen)),
      context_(g_main_context_new()),
      loop_(g_main_loop_new(context_, FALSE)),
      thread_([this] { run(); }) {}

SecretServiceWatch::~SecretServiceWatch() {
  // A source of the loop's own: it ends the loop even when the thread has not begun to run it.
  GSource* stop = g_idle_source_new();
  g_source_set_callback(stop, quit_loop, loop_, nullptr);
  // g_main_loop_run marks the loop as running, so a plain quit made before it would be lost; an
  // attached source waits until the loop dispatches it.
  g_source_attach(stop, context_);
  g_source_unref(stop);
  // The thread uses the loop and context until it ends, so they are released after the join. The
  // watch must not be destroyed from within its own callback, as a thread cannot join itself.
  thread_.join();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

// A connection of the watch's own, so that its signals come to this thread and it ends with it.
void SecretServiceWatch::run() {
  // The name watch and the subscription deliver to the context that is the thread's default when
  // they are made, so this has to come before them.
  g_main_context_push_thread_default(context_);
  g_autofree gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  GDBusConnection* bus =
      address == nullptr ? nullptr
                         : g_dbus_connection_new_for_address_sync(
                               address,
                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                               nullptr, nullptr, nullptr);
  if (bus != nullptr) {
    Watching watching{bus, &seen_};
    const guint name =
        g_bus_watch_name_on_connection(bus, kServiceName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                       on_appeared, on_vanished, &watching, nullptr);
    const guint changes = g_dbus_connection_signal_subscribe(
        bus, kServiceName, kServiceInterface, "CollectionChanged", kServicePath, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, on_collection_changed, &watching, nullptr);
    g_main_loop_run(loop_);
    // Both registrations hold the address of `watching` and are ended before it goes out of scope.
    g_dbus_connection_signal_unsubscribe(bus, changes);
    g_bus_unwatch_name(name);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
  }
  g_main_context_pop_thread_default(context_);
}

}  // namespace mirevast::platform
