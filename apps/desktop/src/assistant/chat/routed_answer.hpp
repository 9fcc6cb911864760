#pragma once
// The answers a chat turn gives without a model once the router has named the message: the
// user's AI usage, opening a screen of the application, the shop's figures from the hosted
// snapshot, and the hint that market questions belong to the trading module. Everything else goes
// on to the model with the flags set here.
//
// The turn calls route_turn once, after memory requests and program actions. With an answer it
// stores the text as the assistant message and sends direct_answer_events; without one it
// answers through the model, passing the flags on.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/chat/direct_answer.hpp"
#include "assistant/chat/turn_stage_result.hpp"
#include "assistant/chat/turn_telemetry.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/routing/chat_router.hpp"
#include "domains/routing/usage_status.hpp"
#include "domains/shopify/commerce_snapshot.hpp"
#include "net/http_client.hpp"

namespace mirevast::chat {

struct RoutedTurn {
  std::string_view content;  // the user's message
  std::string_view module;   // the conversation's module ("chat", "trading", …)
  // The signed-in session's access token; none when nobody is signed in.
  std::optional<std::string_view> access_token;
  std::string_view api_base;  // the system's own API service
  net::HttpClient client = net::general_http_client();
  // In cloud mode (switched on, somebody signed in) the settings the shop snapshot is read
  // with; null otherwise.
  const cloud::CloudSettings* cloud = nullptr;
};

struct RoutedOutcome {
  routing::RouteDecision decision;
  std::optional<DirectAnswer> answer;  // the turn ends with it
  bool shop_unavailable = false;       // the model is told the shop's figures are missing
  bool research_off = false;           // the budget is used up: no web research
};

// Routes the message, logs "router.plan" and "tool execution started", and reads the usage
// status where the route needs it. Never fails: a usage failure becomes an answer or is ignored.
RoutedOutcome route_turn(const TurnTraceIds& trace, const RoutedTurn& turn);

// "Insgesamt hattest du bisher 12 Bestellungen mit einem Gesamtumsatz von 1.234,50 € (…)."
std::string shop_answer_text(const shopify::CommerceSnapshot& snapshot);

// The German answer to a usage question for the outcome of the status read.
std::string usage_answer_text(
    const std::expected<routing::UsageStatusPayload, routing::UsageReadError>& status);

// The router's decision and what it found missing, for the model that answers after it.
struct RoutedSlot {
  using Value = RoutedOutcome;
  static constexpr std::string_view name = "routed";
};

// The stage of the router: its decision kept for the answer, and a routed answer given.
StageResult routing_stage(
    const TurnView<turn::Reads<SessionSlot, TraceSlot>, turn::Writes<RoutedSlot>>& turn);

}  // namespace mirevast::chat
