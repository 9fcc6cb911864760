#pragma once
// What kind of message a chat turn has in hand, decided before anything expensive runs: a pure
// function of the text, on fixed keyword lists, with the reasons that led to the route and,
// for a request to open a screen, the screen.

#include <optional>
#include <string_view>
#include <vector>

#include "turn/turn_telemetry.hpp"

namespace mirevast::routing {

enum class RouteIntent {
  GeneralChat,
  LocalUsage,
  LocalUiAction,
  MarketAnalysis,
  MarketPlusNews,
  WebSearch,
  ShopifyQuery,
};

// The router picks the class that its turn's end reports.
using turn::CostClass;

// The names the log shows: "GeneralChat", ….
std::string_view route_intent_name(RouteIntent intent);

struct NavigationTarget {
  std::string_view route;  // front-end path, "/settings"
  std::string_view label;  // German screen name, "Einstellungen"

  bool operator==(const NavigationTarget&) const = default;
};

struct RouteDecision {
  std::vector<std::string_view> reason_codes;  // "NAV_VERB", "KNOWN_MODULE", …
  RouteIntent intent = RouteIntent::GeneralChat;
  CostClass cost_class = CostClass::Cheap;
  bool needs_claude = false;
  bool needs_market = false;
  bool needs_exa = false;
  bool needs_shopify = false;
  std::optional<NavigationTarget> navigation;  // only for LocalUiAction

  bool operator==(const RouteDecision&) const = default;
};

// Usage question, then navigation, then shop data (unless a definition question or two numbers),
// then market and research; the first that decides wins. Never fails.
RouteDecision route_chat_message(std::string_view message);

}  // namespace mirevast::routing
