#pragma once
// One share of what a chat turn knows before the model answers: a block for the model's
// instructions and a note on what it drew on for the turn's list of sources.

#include <optional>
#include <string>
#include <vector>

#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/account/account_scope.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::chat {

struct SourceNote {
  std::string label;
  std::vector<std::string> lines;
};

// Either, both or neither may be present.
struct ContextSection {
  std::optional<std::string> text;
  std::optional<SourceNote> source;
};

// The sign-in a turn was started with: the cloud settings it loaded and the session, when
// someone is signed in. Each share resolves its account from this pair, so the keyring is asked
// once per turn and not once per share.
struct TurnAccount {
  cloud::CloudSettings settings = {};
  const cloud::CloudSession* session = nullptr;
};

std::expected<account::AccountLookup, account::AccountError> turn_scope(const TurnAccount& account);

// Whether the account a share was read for is signed out or replaced by now. A sign-in during
// the turn changes nothing read before it: the local scope was read then.
bool account_changed_mid_turn(runtime::AppState& state, const std::optional<std::string>& read_for);

}  // namespace mirevast::chat
