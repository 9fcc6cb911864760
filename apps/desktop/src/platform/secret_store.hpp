#pragma once
// The operating system's credential store: one secret text per entry name, under the service
// name of the installation. A missing entry is a normal result (none on read, done on delete);
// everything else that goes wrong is a CredentialStoreError. What the operations find the keyring
// to be (usable, unreachable, locked, its unlock declined, waiting for its unlock), and what an
// implementation sees of it between operations, is told to an observer, so that the pages can say
// so while a command waits.
//
// The store's limits are checked here, before any implementation is asked, so that every store
// refuses the same names and secrets: an entry name of at most 513 and a secret of at most 1,280
// UTF-16 code units, both valid UTF-8.

#include <cstddef>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/secret_text.hpp"

namespace mirevast::platform {

inline constexpr std::size_t kLongestEntryName = 513;  // UTF-16 code units
inline constexpr std::size_t kLongestSecret = 1280;    // UTF-16 code units

struct CredentialStoreError {
  enum class Kind {
    unavailable,       // no store to talk to (no session bus, no keyring service)
    no_access,         // the store is there but refuses this session (locked, denied)
    not_valid_text,    // the stored secret is not UTF-8 text
    too_long,          // a name or secret beyond the store's limit
    invalid,           // a name or secret that is not acceptable (not UTF-8)
    platform_failure,  // any other failure of the store
  };

  Kind kind;
  // English, for the log; names entries and limits, never a secret.
  std::string description;

  bool operator==(const CredentialStoreError&) const = default;
};

// The length in UTF-16 code units, which is how the platform stores measure names and secrets;
// none for text that is not UTF-8.
std::optional<std::size_t> utf16_length(std::string_view utf8);

// "<kind>: <description>", the text a command logs before answering its fixed German error.
std::string describe(const CredentialStoreError& error);

template <typename T>
using StoreResult = std::expected<T, CredentialStoreError>;

// What the store's operations last found the keyring to be. Until the first failure it counts
// as usable.
enum class KeyringState {
  usable,              // it answered
  unreachable,         // no keyring service to talk to
  locked,              // it is there and refuses: locked, or the unlock not given in time
  declined,            // the user declined its unlock: nothing asks again until the user does
  waiting_for_unlock,  // an unlock was asked for, and the user has not answered yet
};

// The state's name for the pages and the log: "usable", "unreachable", "locked", "declined",
// "waiting".
std::string_view keyring_state_name(KeyringState state);

using KeyringStateObserver = std::function<void(KeyringState)>;

class SecretStore {
 public:
  virtual ~SecretStore() = default;

  // Told every change of the state, from the thread whose operation found it; while an unlock
  // is awaited, told again every few seconds, so that a page opened meanwhile learns of it soon.
  // Set once, before the store is used.
  void observe_state(KeyringStateObserver observer);

  // The entry's secret; none when the store holds no entry of that name.
  StoreResult<std::optional<SecretText>> get(std::string_view entry);
  // Creates the entry or replaces its secret in one step; a refused secret leaves the old one.
  StoreResult<void> set(std::string_view entry, const SecretText& secret);
  // A missing entry counts as deleted.
  StoreResult<void> remove(std::string_view entry);

  // What the operations last found the keyring to be, or what was seen of it since.
  virtual KeyringState keyring_state();
  // The user asks for the keyring again (an action of theirs that needs a key): the next
  // operation that meets it locked asks for its unlock even after a declined one.
  virtual void user_asks_for_unlock() {}
  // The user asks for the unlock now: asked for at once, and waited for like an operation's.
  StoreResult<void> unlock();

 protected:
  // Called only with names and secrets that are within the limits.
  virtual StoreResult<std::optional<SecretText>> read_entry(std::string_view entry) = 0;
  virtual StoreResult<void> write_entry(std::string_view entry, const SecretText& secret) = 0;
  virtual StoreResult<void> erase_entry(std::string_view entry) = 0;

  // A store without a lock of its own has nothing to unlock.
  virtual StoreResult<void> unlock_store() { return {}; }

  // For an implementation that waits for the user to unlock the keyring.
  void tell_waiting_for_unlock();
  // A change the implementation saw between operations: the keyring unlocked elsewhere, its
  // service gone or back.
  void tell_seen(KeyringState state);
  // What the implementation knows beyond an operation's outcome, which the outcome of a success
  // or a refusal does not override: an unlock awaited, or one the user declined. None by default.
  virtual std::optional<KeyringState> held_state() { return std::nullopt; }

 private:
  void tell(KeyringState state, bool again);
  template <typename T>
  StoreResult<T> noted(StoreResult<T> result);

  KeyringStateObserver observer_;
  std::mutex state_mutex_;
  KeyringState state_ = KeyringState::usable;
};

}  // namespace mirevast::platform
