#pragma once
// A gnome-keyring-daemon of a test's own, on a D-Bus bus of its own, so that a test can lock its
// collection or stop it without touching the keyring every other test shares. The bus starts no
// keyring by itself: a stopped daemon stays gone. A locked collection asks no prompter, unless the
// keyring is made with a display: then the bus starts the desktop's unlock prompt (gcr-prompter)
// there, which a test answers as the user would.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/temp_profile.hpp"

namespace mirevast::testing {

// Unlocks the default "login" collection of the keyring on the bus at `address` through the
// Secret Service without a prompt, with the password, as another program (the desktop's keyring
// manager) does; throws when it stays locked. Locks it, as the session's screen lock does.
void unlock_with_password(const std::string& address, std::string_view password);
void lock_login_collection(const std::string& address);
bool login_collection_locked(const std::string& address);

class PrivateKeyring {
 public:
  // The login collection's password (what a user types into the prompt).
  static constexpr std::string_view kPassword = "schluessel42";

  // Throws std::runtime_error when the bus or the daemon does not come up within seconds.
  explicit PrivateKeyring(std::optional<std::string> prompt_display = std::nullopt);
  ~PrivateKeyring();
  PrivateKeyring(const PrivateKeyring&) = delete;
  PrivateKeyring& operator=(const PrivateKeyring&) = delete;

  // Programs started on the profile use this keyring.
  void serve(TempProfile& profile) const;
  const std::string& address() const { return address_; }

  // Locks the default collection, as the session's screen lock or a new login leaves it.
  void lock() const;
  bool locked() const;
  // Unlocks it through the Secret Service without a prompt, with the password, as another
  // program (the desktop's keyring manager) does; throws when it stays locked.
  void unlock_elsewhere() const;
  // Ends the daemon; the bus stays, without anyone answering for the keyring.
  void stop();
  // Starts the daemon again on the same keyrings, unlocked, as a new login does.
  void start();

  // Whether the unlock prompt shows on the display within `seconds`, and whether it has gone.
  bool prompt_shown(int seconds) const;
  bool prompt_gone(int seconds) const;
  // Answers the prompt as the user would: the password and Enter, or Escape. False when no
  // prompt showed within seconds.
  bool unlock_in_prompt() const;
  bool decline_prompt() const;

 private:
  bool answer_prompt(const std::string& text, const std::string& key) const;

  std::filesystem::path root_;
  std::string address_;
  std::optional<std::string> prompt_display_;
  int bus_pid_ = -1;
  int daemon_pid_ = -1;
};

}  // namespace mirevast::testing
