#pragma once
// The answers a chat turn gives without a model once the router has named the message: the
// user's AI usage, opening a screen of the application, the shop's figures, and the hint that
// market questions belong to the trading module. Everything else goes on to the model with the
// flags set here.
//
// The router's stage runs after memory requests and program actions. An answer ends the turn,
// which the part running it stores and sends; without one the model answers, passing the
// flags on.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "domains/routing/chat_router.hpp"
#include "domains/routing/usage_status.hpp"
#include "net/http_client.hpp"
#include "turn/answer_slots.hpp"
#include "turn/turn_message.hpp"
#include "turn/turn_slots.hpp"
#include "turn/turn_stage.hpp"

namespace mirevast::routing {

// The shop's answer to a question about its figures, fetched only when called; none when the
// figures could not be read.
using ShopAnswerReader = std::function<std::optional<std::string>()>;

// Provided by the shop for the router's stage, which calls it only for a shop question.
struct ShopAnswerSlot {
  using Value = ShopAnswerReader;
  static constexpr std::string_view name = "shop_answer";
};

struct RouteRequest {
  std::string_view content;  // the user's message
  std::string_view module;   // the conversation's module ("chat", "trading", …)
  // The signed-in session's access token; none when nobody is signed in.
  std::optional<std::string_view> access_token;
  std::string_view api_base;  // the system's own API service
  net::HttpClient client = net::general_http_client();
  // None when the shop cannot be asked (the cloud off, nobody signed in).
  ShopAnswerReader shop_answer = {};
};

struct RoutedOutcome {
  RouteDecision decision;
  std::optional<turn::Answer> answer;  // the turn ends with it
  bool shop_unavailable = false;       // the model is told the shop's figures are missing
  bool research_off = false;           // the budget is used up: no web research
};

// Routes the message, logs "router.plan" and "tool execution started", and reads the usage
// status where the route needs it. Never fails: a usage failure becomes an answer or is ignored.
RoutedOutcome route_turn(const turn::TurnTraceIds& trace, const RouteRequest& turn);

// The German answer to a usage question for the outcome of the status read.
std::string usage_answer_text(const std::expected<UsageStatusPayload, UsageReadError>& status);

// The stage of the router: a routed answer given, or its decision and what it found missing
// kept for the model that answers after it.
turn::StageEnd routing_stage(
    const turn::StageView<turn::AnsweringMessage,
                          turn::Reads<turn::SessionSlot, turn::TraceSlot, ShopAnswerSlot>,
                          turn::Writes<turn::RouteSlot>>& turn);

}  // namespace mirevast::routing
