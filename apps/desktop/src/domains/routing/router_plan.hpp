#pragma once
// The "router.plan" line of a chat turn's trail: the route chosen for the message, why, and
// whose turn it is.

#include "domains/routing/chat_router.hpp"
#include "turn/turn_telemetry.hpp"

namespace mirevast::routing {

struct TurnIdentity {
  bool signed_in = false;  // a cloud session runs the turn ("CloudSession"), else "Unauthenticated"
};

// ["NAV_VERB", "KNOWN_MODULE"]
std::string reason_codes_text(const RouteDecision& decision);

void emit_router_plan(const turn::TurnTraceIds& trace, const RouteDecision& decision,
                      TurnIdentity identity);

}  // namespace mirevast::routing
