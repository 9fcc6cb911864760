#pragma once
// Whether the model of the next chat answer can be reached now, for the status bar, which asks
// every second or two while it warns and all along while the model runs on this machine: one
// short request without any secret, reading neither the keyring nor the account. The caller
// tells whether someone is signed in (the session lives in the keyring); a signed-in turn goes
// to the hosted chat where its functions address is set, any other to the provider the
// settings choose, as a turn's stages decide. Reached means answered: a refused key, a missing
// token or a method the address does not take is an answer; no answer within the limit, or a
// server failure, is not.

#include <expected>
#include <string>

#include "assistant/chat/chat_error.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::chat {

struct ModelReach {
  std::string road;  // "cloud", or the provider's id
  bool reachable = false;
};

// The database failing underneath is the one error.
std::expected<ModelReach, ChatError> check_model_reach(runtime::AppState& state, bool signed_in);

}  // namespace mirevast::chat
