/*
 * Picks the user's sentence for a store failure or a keyring state, and pairs a state's name with
 * that sentence as JSON.
 */
#include "platform/credential_error_text.hpp"

namespace mirevast::platform {

// The sentence spells both numbers out as literals, so changing a limit stops the build here until
// the text follows.
static_assert(kLongestSecret == 1280 && kLongestEntryName == 513,
              "kCredentialTooLongText names these limits");

std::string_view credential_error_text(CredentialStoreError::Kind kind) {
  using Kind = CredentialStoreError::Kind;
  switch (kind) {
    case Kind::unavailable:
      return kCredentialUnreachableText;
    case Kind::no_access:
      return kCredentialLockedText;
    case Kind::too_long:
      return kCredentialTooLongText;
    // These kinds give the user nothing specific to do, so they end in the general text below.
    case Kind::not_valid_text:
    case Kind::invalid:
    case Kind::platform_failure:
      break;
  }
  return kCredentialErrorText;
}

std::optional<std::string_view> keyring_state_text(KeyringState state) {
  switch (state) {
    // A usable keyring falls to the nullopt below, which becomes the null message in
    // keyring_state_json.
    case KeyringState::usable:
      break;
    case KeyringState::unreachable:
      return kCredentialUnreachableText;
    case KeyringState::locked:
      return kCredentialLockedText;
    case KeyringState::declined:
      return kCredentialDeclinedText;
    case KeyringState::waiting_for_unlock:
      return kCredentialWaitingText;
  }
  return std::nullopt;
}

Json keyring_state_json(KeyringState state) {
  return Json{{"state", keyring_state_name(state)},
              {"message", or_null(keyring_state_text(state))}};
}

}  // namespace mirevast::platform
