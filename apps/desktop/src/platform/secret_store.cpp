/*
 * Puts the shared rules around a platform's credential store. Reading, writing and removing check
 * their input first, then call the implementation's virtual method and pass its outcome through
 * noted, which derives the keyring state from it; unlock has no input to check. State changes end
 * in tell, which updates the state under the mutex and then calls the observer.
 */
#include "platform/secret_store.hpp"

#include "base/try.hpp"

#include <fmt/format.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace mirevast::platform {

namespace {

std::string_view kind_text(CredentialStoreError::Kind kind) {
  using Kind = CredentialStoreError::Kind;
  switch (kind) {
    case Kind::unavailable:
      return "store unavailable";
    case Kind::no_access:
      return "no access";
    case Kind::not_valid_text:
      return "not valid text";
    case Kind::too_long:
      return "too long";
    case Kind::invalid:
      return "invalid";
    case Kind::platform_failure:
      return "platform failure";
  }
  return "unknown";
}

// Text that is not UTF-8 gives invalid whatever its size, since it has no length to compare; a
// text exactly at the limit passes. The description carries the label and the numbers but not the
// text, which may be a secret.
StoreResult<void> check_limit(std::string_view what, std::string_view text, std::size_t limit) {
  auto units = utf16_length(text);
  if (!units) {
    return std::unexpected(CredentialStoreError{CredentialStoreError::Kind::invalid,
                                                fmt::format("the {} is not UTF-8 text", what)});
  }
  if (*units > limit) {
    return std::unexpected(CredentialStoreError{
        CredentialStoreError::Kind::too_long,
        fmt::format("the {} has {} UTF-16 code units; the limit is {}", what, *units, limit)});
  }
  return {};
}

StoreResult<void> check_entry_name(std::string_view entry) {
  return check_limit("entry name", entry, kLongestEntryName);
}

}  // namespace

std::optional<std::size_t> utf16_length(std::string_view utf8) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto end = static_cast<std::int32_t>(utf8.size());
  std::size_t units = 0;
  for (std::int32_t i = 0; i < end;) {
    UChar32 c = 0;
    // U8_NEXT moves i past the sequence it reads and sets c negative when that is ill-formed. A
    // code point above U+FFFF counts as two units: the letter a followed by U+1F600 is 5 bytes but
    // 1 + 2 = 3 units.
    U8_NEXT(s, i, end, c);
    if (c < 0) {
      return std::nullopt;
    }
    units += U16_LENGTH(c);
  }
  return units;
}

std::string describe(const CredentialStoreError& error) {
  return fmt::format("{}: {}", kind_text(error.kind), error.description);
}

std::string_view keyring_state_name(KeyringState state) {
  switch (state) {
    case KeyringState::usable:
      return "usable";
    case KeyringState::unreachable:
      return "unreachable";
    case KeyringState::locked:
      return "locked";
    case KeyringState::declined:
      return "declined";
    case KeyringState::waiting_for_unlock:
      return "waiting";
  }
  return "usable";
}

void SecretStore::observe_state(KeyringStateObserver observer) {
  // Stored without the mutex, and tell reads it without the mutex too, so it must be in place
  // before other threads use the store.
  observer_ = std::move(observer);
}

void SecretStore::tell_waiting_for_unlock() {
  tell(KeyringState::waiting_for_unlock, true);
}

void SecretStore::tell_seen(KeyringState state) {
  tell(state, false);
}

KeyringState SecretStore::keyring_state() {
  std::lock_guard lock(state_mutex_);
  return state_;
}

void SecretStore::tell(KeyringState state, bool again) {
  {
    std::lock_guard lock(state_mutex_);
    if (state_ == state && !again) {
      return;
    }
    state_ = state;
  }
  // Called with the mutex released: an observer that asks for keyring_state() would otherwise lock
  // it a second time on the same thread.
  if (observer_) {
    observer_(state);
  }
}

// The keyring's state as the operation found it; a refused name or secret says nothing of it.
// An answer does not prove the keyring open while an unlock is awaited or declined: an entry that
// is not there is found missing in a locked keyring too.
template <typename T>
StoreResult<T> SecretStore::noted(StoreResult<T> result) {
  using Kind = CredentialStoreError::Kind;
  // An unreachable service is told without asking held_state(). Otherwise a held state wins: a
  // success while declined is held is told as declined. With none held, success means usable and
  // no_access means locked. Other errors, such as platform_failure, leave the state alone.
  if (!result && result.error().kind == Kind::unavailable) {
    tell(KeyringState::unreachable, false);
  } else if (result || result.error().kind == Kind::no_access) {
    const auto held = held_state();
    tell(held.value_or(result ? KeyringState::usable : KeyringState::locked), false);
  }
  return result;
}

StoreResult<std::optional<SecretText>> SecretStore::get(std::string_view entry) {
  MIREVAST_TRY(check_entry_name(entry));
  return noted(read_entry(entry));
}

StoreResult<void> SecretStore::set(std::string_view entry, const SecretText& secret) {
  if (auto checked = check_entry_name(entry); !checked) {
    return checked;
  }
  if (auto checked = check_limit("secret", secret.view(), kLongestSecret); !checked) {
    return checked;
  }
  return noted(write_entry(entry, secret));
}

StoreResult<void> SecretStore::remove(std::string_view entry) {
  if (auto checked = check_entry_name(entry); !checked) {
    return checked;
  }
  return noted(erase_entry(entry));
}

StoreResult<void> SecretStore::unlock() {
  return noted(unlock_store());
}

}  // namespace mirevast::platform
