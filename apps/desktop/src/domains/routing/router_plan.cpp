/*
 * Turns a route decision into text fields and emits them as the "router.plan" event of a turn.
 */
#include "domains/routing/router_plan.hpp"

#include <string>

namespace mirevast::routing {

namespace {

std::string flag(bool value) {
  return value ? "true" : "false";
}

}  // namespace

std::string reason_codes_text(const RouteDecision& decision) {
  // An empty list gives [], and each code goes between its quotes as it is, without escaping.
  std::string text = "[";
  for (std::size_t i = 0; i < decision.reason_codes.size(); ++i) {
    text += (i == 0 ? "\"" : ", \"") + std::string(decision.reason_codes[i]) + "\"";
  }
  return text + "]";
}

void emit_router_plan(const turn::TurnTraceIds& trace, const RouteDecision& decision,
                      TurnIdentity identity) {
  // Tested first so that none of the field texts is built when info lines are switched off.
  if (!logging::enabled(logging::Level::info)) {
    return;
  }
  // identity_source and authenticated both come from signed_in, so the two fields cannot
  // contradict each other.
  emit_turn_event(trace, "router.plan",
                  {{"intent", std::string(route_intent_name(decision.intent))},
                   {"cost_class", std::string(cost_class_name(decision.cost_class))},
                   {"needs_claude", flag(decision.needs_claude)},
                   {"needs_market", flag(decision.needs_market)},
                   {"needs_exa", flag(decision.needs_exa)},
                   {"needs_shopify", flag(decision.needs_shopify)},
                   {"reason_codes", reason_codes_text(decision)},
                   {"identity_source", identity.signed_in ? "CloudSession" : "Unauthenticated"},
                   {"authenticated", flag(identity.signed_in)}});
}

}  // namespace mirevast::routing
