#pragma once
// One share of what a chat turn knows before the model answers: a block for the model's
// instructions and a note on what it drew on for the turn's list of sources.

#include <optional>
#include <string>
#include <vector>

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

// Whether the account a share was read for is signed out or replaced by now. A sign-in during
// the turn changes nothing read before it: the local scope was read then.
bool account_changed_mid_turn(runtime::AppState& state, const std::optional<std::string>& read_for);

}  // namespace mirevast::chat
