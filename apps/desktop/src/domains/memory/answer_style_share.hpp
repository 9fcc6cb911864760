#pragma once
// The style the user wants answers in, as one system message for the turn's model. While the
// cloud is on and someone is signed in it is the user's hosted profile, the one the settings
// page edits then and the one every device of the account shares; otherwise the local profile
// of the account scope. It never fails the turn: a profile that cannot be read leaves the turn
// without a style message, and a failed hosted read is logged.

#include <optional>
#include <string>

#include "turn/context_source.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::memory {

// None when the profile states no style or cannot be read.
std::optional<std::string> turn_answer_style(runtime::AppState& state,
                                             const turn::TurnAccount& account);

// The style's message among the turn's instructions.
turn::ContextSource answer_style_source();

}  // namespace mirevast::memory
