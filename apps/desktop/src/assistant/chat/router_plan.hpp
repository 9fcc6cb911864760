#pragma once
// The "router.plan" line of a chat turn's trail: the route chosen for the message, why, and
// whose turn it is.

#include "assistant/chat/turn_telemetry.hpp"
#include "domains/routing/chat_router.hpp"

namespace mirevast::chat {

struct TurnIdentity {
  bool signed_in = false;  // a cloud session runs the turn ("CloudSession"), else "Unauthenticated"
};

// ["NAV_VERB", "KNOWN_MODULE"]
std::string reason_codes_text(const routing::RouteDecision& decision);

void emit_router_plan(const TurnTraceIds& trace, const routing::RouteDecision& decision,
                      TurnIdentity identity);

}  // namespace mirevast::chat
