#pragma once
// Watches the Secret Service on the session bus from a thread of its own, so that a keyring
// unlocked elsewhere (another program, the desktop's keyring manager) or a keyring service that
// came back is seen at once, not at the next operation that happens to need it: the service's
// name taking or losing its owner, and every change of a collection's lock. Each is told with
// what the default collection now is.

#include <functional>
#include <optional>
#include <thread>

#include <glib.h>

namespace mirevast::platform {

struct SecretServiceSeen {
  bool there = false;  // the service owns its name on the bus
  std::optional<bool> default_locked =
      std::nullopt;  // none when it could not be asked, or has no default
};

class SecretServiceWatch {
 public:
  // Called on the watch's thread, once when the watch has started and at every change seen.
  using Seen = std::function<void(const SecretServiceSeen&)>;

  // Starts watching the bus DBUS_SESSION_BUS_ADDRESS names now; without a bus it sees nothing.
  explicit SecretServiceWatch(Seen seen);
  ~SecretServiceWatch();  // stops the thread and waits for it
  SecretServiceWatch(const SecretServiceWatch&) = delete;
  SecretServiceWatch& operator=(const SecretServiceWatch&) = delete;

 private:
  void run();

  Seen seen_;
  GMainContext* context_;
  GMainLoop* loop_;
  std::thread thread_;  // last: it runs on the members above
};

}  // namespace mirevast::platform
