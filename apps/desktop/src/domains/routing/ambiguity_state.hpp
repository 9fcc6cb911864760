#pragma once
// The last ambiguity check of a chat reply, kept for the whole process so that diagnostics
// can show it. The chat's answer check replaces it after every reply.

#include <string>
#include <string_view>

#include "base/json.hpp"

namespace mirevast::routing {

enum class AmbiguityState { clear, needs_missing_input, multiple_valid_interpretations };

std::string_view ambiguity_state_text(AmbiguityState state);

struct AmbiguityCheck {
  AmbiguityState state = AmbiguityState::clear;
  std::string rule;  // the matched rule's identifier; empty for clear
  bool context_injected = false;
  bool raw_reply_surfaced = false;
  bool enforcement_applied = false;

  bool operator==(const AmbiguityCheck&) const = default;
};

// {"state", "rule", "contextInjected", "rawReplySurfaced", "enforcementApplied"}
Json ambiguity_check_json(const AmbiguityCheck& check);

void record_ambiguity_check(AmbiguityCheck check);

// A copy of the last check; "clear" with an empty rule before the first chat turn.
AmbiguityCheck last_ambiguity_check();

}  // namespace mirevast::routing
