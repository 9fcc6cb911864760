#include "assistant/chat/routed_answer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "assistant/chat/router_plan.hpp"
#include "assistant/chat/turn_stage.hpp"
#include "base/money_text.hpp"
#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/session_store.hpp"
#include "domains/routing/market_request.hpp"
#include "logging/correlation.hpp"
#include "logging/logging.hpp"
#include "runtime/build_info.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::commands::chat_commands";
constexpr std::string_view kTradingModule = "trading";
constexpr std::string_view kOpeningSuffix = " — ich bin schon dabei, es zu öffnen.";
constexpr std::string_view kTradingHint =
    "Diese Anfrage wird momentan im Trading-Modul bearbeitet. Öffne das Trading-Modul, um "
    "aktuelle Marktdaten und eine Analyse zu sehen.";

using routing::RouteIntent;
using UsageRead = std::expected<routing::UsageStatusPayload, routing::UsageReadError>;

// Halves away from zero; what is not a number counts as 0.
long long whole_percent(double percent) {
  return std::isfinite(percent) ? std::llround(percent) : 0;
}

UsageRead read_usage(const RoutedTurn& turn) {
  return routing::read_usage_status({turn.api_base, *turn.access_token, turn.client});
}

// Signed out the service is not asked: it would only learn who is asking from the token.
DirectAnswer usage_answer(const RoutedTurn& turn) {
  if (!turn.access_token) {
    return {std::nullopt, std::string(cloud::kSignInRequired)};
  }
  return {std::nullopt, usage_answer_text(read_usage(turn))};
}

DirectAnswer navigation_answer(const routing::NavigationTarget& target) {
  return {event::Navigate{std::string(target.route), std::string(target.label)},
          std::string(target.label) + std::string(kOpeningSuffix)};
}

void note_shop_unavailable(RoutedOutcome& outcome) {
  logging::info(kTarget, "shopify unavailable — answering without it and saying so");
  outcome.shop_unavailable = true;
}

// A snapshot answers the question outright; without one the model answers, told that the
// shop's figures are missing.
void answer_shop_question(const TurnTraceIds& trace, const RoutedTurn& turn,
                          RoutedOutcome& outcome) {
  if (turn.cloud != nullptr && turn.access_token) {
    const auto started = std::chrono::steady_clock::now();
    const shopify::SnapshotOutcome snapshot =
        shopify::fetch_commerce_snapshot(*turn.cloud, *turn.access_token, turn.client);
    emit_tool_call(trace, "shopify", snapshot.has_value(),
                   std::chrono::steady_clock::now() - started);
    if (snapshot && *snapshot) {
      outcome.answer = DirectAnswer{std::nullopt, shop_answer_text(**snapshot)};
      return;
    }
    if (!snapshot) {
      logging::warn(kTarget,
                    "shopify commerce snapshot failed: " + cloud::bounded_detail(snapshot.error()));
    }
  }
  note_shop_unavailable(outcome);
}

bool budget_is_used_up(const RoutedTurn& turn) {
  if (!turn.access_token) {
    return false;
  }
  const UsageRead status = read_usage(turn);
  return status && status->state == "CRITICAL";
}

}  // namespace

std::string shop_answer_text(const shopify::CommerceSnapshot& snapshot) {
  return "Insgesamt hattest du bisher " + std::to_string(snapshot.order_count) +
         " Bestellungen mit einem Gesamtumsatz von " +
         base::format_money(snapshot.revenue_cents, snapshot.currency_code) + " (" +
         snapshot.period_label + ").";
}

std::string usage_answer_text(const UsageRead& status) {
  using Kind = routing::UsageReadError::Kind;
  if (!status) {
    switch (status.error().kind) {
      case Kind::not_configured:
        return "Deine Nutzung konnte ich nicht abrufen — es ist kein Backend konfiguriert.";
      case Kind::unauthorized:
        return "Deine Nutzung konnte ich nicht abrufen — die Anmeldung wurde abgelehnt. Melde "
               "dich einmal neu an, dann klappt es wieder.";
      default:
        return "Deine Nutzung konnte ich gerade nicht abrufen — der Dienst hat nicht "
               "geantwortet. Versuch es gleich noch einmal.";
    }
  }
  const long long used = whole_percent(status->usage_percent);
  const long long remaining = std::max(100 - used, 0LL);
  std::string note;
  if (status->state == "HIGH") {
    note = " Du näherst dich deinem Limit für diesen Zeitraum.";
  } else if (status->state == "CRITICAL") {
    note = " Dein Kontingent für diesen Zeitraum ist praktisch aufgebraucht.";
  }
  return "Du hast bisher " + std::to_string(used) +
         "% deines Kontingents für diesen Zeitraum verbraucht — noch " + std::to_string(remaining) +
         "% verfügbar." + note;
}

RoutedOutcome route_turn(const TurnTraceIds& trace, const RoutedTurn& turn) {
  RoutedOutcome outcome{routing::route_chat_message(turn.content), std::nullopt, false, false};
  const routing::RouteDecision& decision = outcome.decision;
  emit_router_plan(trace, decision, {turn.access_token.has_value()});

  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::tool_execution);
  const logging::SpanScope in_flow(flow.span);
  logging::info(kTarget, "tool execution started",
                {{"correlation_id", flow.id.to_string()},
                 {"intent", std::string(routing::route_intent_name(decision.intent))}});

  if (decision.intent == RouteIntent::LocalUsage) {
    outcome.answer = usage_answer(turn);
    return outcome;
  }
  if (decision.intent == RouteIntent::LocalUiAction && decision.navigation) {
    outcome.answer = navigation_answer(*decision.navigation);
    return outcome;
  }
  if (decision.intent == RouteIntent::ShopifyQuery) {
    answer_shop_question(trace, turn, outcome);
    if (outcome.answer) {
      return outcome;
    }
  }
  if (turn.module != kTradingModule && routing::is_market_request(turn.content)) {
    outcome.answer = DirectAnswer{std::nullopt, std::string(kTradingHint), false};
    return outcome;
  }
  if (decision.cost_class == routing::CostClass::Expensive && budget_is_used_up(turn)) {
    emit_budget_degraded(trace, "exa");
    outcome.research_off = true;
  }
  return outcome;
}

StageResult routing_stage(
    const TurnView<turn::Reads<SessionSlot, TraceSlot>, turn::Writes<RoutedSlot>>& turn) {
  const StagedTurn& staged = turn.turn();
  const std::optional<cloud::CloudSession>& session = turn.get<SessionSlot>();
  const TurnTraceIds& trace = turn.get<TraceSlot>();
  // The signed-in user's token reads the usage status of the hosted budget for the router.
  std::optional<std::string_view> access_token;
  if (session) {
    access_token = session->access_token.view();
  }
  const cloud::CloudSettings& cloud_settings = staged.read_account.settings;
  turn.put<RoutedSlot>(
      route_turn(trace, {.content = staged.input.content,
                         .module = staged.conversation.module,
                         .access_token = access_token,
                         .api_base = build_info::kApiBaseUrl,
                         .cloud = cloud_settings.enabled && session ? &cloud_settings : nullptr}));
  const RoutedOutcome& routed = turn.get<RoutedSlot>();
  if (!routed.answer) {
    return StageEnd::go_on;
  }
  MIREVAST_TRY(finish_direct_answer(staged, *routed.answer));
  if (routed.answer->reports_turn_complete) {
    emit_turn_complete(trace, routing::cost_class_name(routed.decision.cost_class), true);
  }
  return StageEnd::answered;
}

}  // namespace mirevast::chat
