/*
 * Decides, before the model runs, whether a chat message gets an answer from a fixed text, the
 * usage service or the shop. routing_stage gathers the turn's slots into a RouteRequest, and
 * route_turn classifies the message and tries the possible answers in a fixed order. The stage
 * then either ends the turn with the answer or writes the route slot and lets the turn go on. The
 * helpers share one RoutedOutcome per turn. The usage service is read for a usage question and
 * before an expensive route, in both cases only with a token, and the turn waits for that read.
 */
#include "domains/routing/routed_answer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cloud/cloud_error.hpp"
#include "cloud/session_store.hpp"
#include "domains/routing/market_request.hpp"
#include "domains/routing/router_plan.hpp"
#include "logging/correlation.hpp"
#include "logging/logging.hpp"
#include "runtime/build_info.hpp"

namespace mirevast::routing {

namespace {

constexpr std::string_view kTarget = "mirevast::routing";
constexpr std::string_view kTradingModule = "trading";
constexpr std::string_view kOpeningSuffix = " — ich bin schon dabei, es zu öffnen.";
constexpr std::string_view kTradingHint =
    "Diese Anfrage wird momentan im Trading-Modul bearbeitet. Öffne das Trading-Modul, um "
    "aktuelle Marktdaten und eine Analyse zu sehen.";

using UsageRead = std::expected<UsageStatusPayload, UsageReadError>;

// Halves away from zero; what is not a number counts as 0.
long long whole_percent(double percent) {
  // std::llround has no defined result for NaN or infinity, so those are caught first; 62.5
  // becomes 63 and 62.4 becomes 62.
  return std::isfinite(percent) ? std::llround(percent) : 0;
}

// Dereferences the token unchecked, so a caller must first make sure that one is present, as
// usage_answer and budget_is_used_up do.
UsageRead read_usage(const RouteRequest& turn) {
  return read_usage_status({turn.api_base, *turn.access_token, turn.client});
}

// Signed out the service is not asked: it would only learn who is asking from the token.
std::string usage_answer(const RouteRequest& turn) {
  if (!turn.access_token) {
    return std::string(cloud::kSignInRequired);
  }
  return usage_answer_text(read_usage(turn));
}

// An answer of the route, whose cost class the turn's end reports.
turn::Answer route_answer(const RouteDecision& decision, std::string text,
                          std::optional<turn::Navigate> navigate = std::nullopt) {
  return {.text = std::move(text),
          .navigate = std::move(navigate),
          .cost_class = cost_class_name(decision.cost_class)};
}

turn::Answer navigation_answer(const RouteDecision& decision, const NavigationTarget& target) {
  return route_answer(decision, std::string(target.label) + std::string(kOpeningSuffix),
                      turn::Navigate{std::string(target.route), std::string(target.label)});
}

void note_shop_unavailable(RoutedOutcome& outcome) {
  logging::info(kTarget, "shopify unavailable — answering without it and saying so");
  outcome.shop_unavailable = true;
}

// The shop's answer ends the turn; without one the model answers, told that the shop's figures
// are missing.
void answer_shop_question(const RouteRequest& turn, RoutedOutcome& outcome) {
  // An empty reader must not be called, since an empty std::function throws. No reader and a
  // reader that returns none both lead to the flag below, and outcome.answer stays empty, which
  // tells route_turn to carry on.
  if (turn.shop_answer) {
    if (std::optional<std::string> text = turn.shop_answer()) {
      outcome.answer = route_answer(outcome.decision, std::move(*text));
      return;
    }
  }
  note_shop_unavailable(outcome);
}

bool budget_is_used_up(const RouteRequest& turn) {
  if (!turn.access_token) {
    return false;
  }
  // A failed read counts as budget left, so an unreachable usage service does not switch research
  // off; only the exact state "CRITICAL" does.
  const UsageRead status = read_usage(turn);
  return status && status->state == "CRITICAL";
}

}  // namespace

std::string usage_answer_text(const UsageRead& status) {
  using ReadKind = UsageReadError::Kind;
  if (!status) {
    switch (status.error().kind) {
      case ReadKind::not_configured:
        return "Deine Nutzung konnte ich nicht abrufen — es ist kein Backend konfiguriert.";
      case ReadKind::unauthorized:
        return "Deine Nutzung konnte ich nicht abrufen — die Anmeldung wurde abgelehnt. Melde "
               "dich einmal neu an, dann klappt es wieder.";
      // Transport failures, transient and other statuses and unreadable bodies share this text.
      default:
        return "Deine Nutzung konnte ich gerade nicht abrufen — der Dienst hat nicht "
               "geantwortet. Versuch es gleich noch einmal.";
    }
  }
  const long long used = whole_percent(status->usage_percent);
  // Derived from the rounded figure rather than from remaining_percent, so that both numbers in
  // the sentence add up to 100: 62.5 gives 63 and 37. Use beyond the quota stops at 0, so 104.2
  // gives 104 and 0.
  const long long remaining = std::max(100 - used, 0LL);
  std::string note;
  // The note follows the service's state, not the percentage; a state other than these two adds
  // nothing to the sentence.
  if (status->state == "HIGH") {
    note = " Du näherst dich deinem Limit für diesen Zeitraum.";
  } else if (status->state == "CRITICAL") {
    note = " Dein Kontingent für diesen Zeitraum ist praktisch aufgebraucht.";
  }
  return "Du hast bisher " + std::to_string(used) +
         "% deines Kontingents für diesen Zeitraum verbraucht — noch " + std::to_string(remaining) +
         "% verfügbar." + note;
}

RoutedOutcome route_turn(const turn::TurnTraceIds& trace, const RouteRequest& turn) {
  RoutedOutcome outcome{route_chat_message(turn.content), std::nullopt, false, false};
  // A reference into outcome, not a copy; the steps below set the answer and the flags but leave
  // the decision as it was made.
  const RouteDecision& decision = outcome.decision;
  // Logged before the first possible return, so that turns answered here leave their plan in the
  // trail too.
  emit_router_plan(trace, decision, {turn.access_token.has_value()});

  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::tool_execution);
  // The scope lasts until the function returns, so the reads and log lines below happen inside the
  // span.
  const logging::SpanScope in_flow(flow.span);
  logging::info(kTarget, "tool execution started",
                {{"correlation_id", flow.id.to_string()},
                 {"intent", std::string(route_intent_name(decision.intent))}});

  if (decision.intent == RouteIntent::LocalUsage) {
    outcome.answer = route_answer(decision, usage_answer(turn));
    return outcome;
  }
  // A UI action without a navigation target is not answered here; it passes through the later
  // checks and can reach the model.
  if (decision.intent == RouteIntent::LocalUiAction && decision.navigation) {
    outcome.answer = navigation_answer(decision, *decision.navigation);
    return outcome;
  }
  if (decision.intent == RouteIntent::ShopifyQuery) {
    answer_shop_question(turn, outcome);
    // Without a shop answer the message falls through with shop_unavailable set, and the market
    // and budget checks below still apply to it.
    if (outcome.answer) {
      return outcome;
    }
  }
  // Comes after the other answers, so a usage, navigation or answered shop question wins over the
  // hint. Inside the trading module the test is skipped, because the hint would send the user to
  // where they already are.
  if (turn.module != kTradingModule && is_market_request(turn.content)) {
    // The hint is no answer of the route: the turn ends without reporting it complete.
    outcome.answer = turn::Answer{.text = std::string(kTradingHint)};
    return outcome;
  }
  // The cost class is tested first, so a cheaper route causes no request to the usage service.
  if (decision.cost_class == CostClass::Expensive && budget_is_used_up(turn)) {
    emit_budget_degraded(trace, "exa");
    outcome.research_off = true;
  }
  return outcome;
}

turn::StageEnd routing_stage(
    const turn::StageView<turn::AnsweringMessage,
                          turn::Reads<turn::SessionSlot, turn::TraceSlot, ShopAnswerSlot>,
                          turn::Writes<turn::RouteSlot>>& turn) {
  const turn::TurnMessage& message = turn.turn();
  const std::optional<cloud::CloudSession>& session = turn.get<turn::SessionSlot>();
  // The signed-in user's token reads the usage status of the hosted budget for the router.
  std::optional<std::string_view> access_token;
  if (session) {
    // A view into session, valid only as long as that is; route_turn uses it during the call and
    // puts no part of it in the outcome.
    access_token = session->access_token.view();
  }
  // The client is not named here and so keeps its default, the general HTTP client.
  RoutedOutcome routed =
      route_turn(turn.get<turn::TraceSlot>(), {.content = message.content,
                                               .module = message.module,
                                               .access_token = access_token,
                                               .api_base = build_info::kApiBaseUrl,
                                               .shop_answer = turn.get<ShopAnswerSlot>()});
  if (routed.answer) {
    // The route slot stays unwritten on this path; the two flags are passed on only when the turn
    // continues to the model.
    return turn.answer(std::move(*routed.answer));
  }
  turn.put<turn::RouteSlot>(
      {routed.decision.cost_class, routed.shop_unavailable, routed.research_off});
  return turn::StageEnd::go_on;
}

}  // namespace mirevast::routing
