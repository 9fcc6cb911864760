#pragma once
// A gnome-keyring-daemon of a test's own, on a D-Bus bus of its own, so that a test can lock its
// collection or stop it without touching the keyring every other test shares. The bus starts no
// service by itself: a stopped daemon stays gone, and a locked collection asks no prompter.

#include <filesystem>
#include <string>

#include "support/temp_profile.hpp"

namespace mirevast::testing {

class PrivateKeyring {
 public:
  // Throws std::runtime_error when the bus or the daemon does not come up within seconds.
  PrivateKeyring();
  ~PrivateKeyring();
  PrivateKeyring(const PrivateKeyring&) = delete;
  PrivateKeyring& operator=(const PrivateKeyring&) = delete;

  // Programs started on the profile use this keyring.
  void serve(TempProfile& profile) const;

  // Locks the default collection, as the session's screen lock or a new login leaves it.
  void lock() const;
  // Ends the daemon; the bus stays, without anyone answering for the keyring.
  void stop();

 private:
  std::filesystem::path root_;
  std::string address_;
  int bus_pid_ = -1;
  int daemon_pid_ = -1;
};

}  // namespace mirevast::testing
