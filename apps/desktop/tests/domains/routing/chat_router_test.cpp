// The router's decision for the messages whose routes matter most: usage questions, screens to
// open, shop questions and the market and research routes, with their tie-breaks.

#include "domains/routing/chat_router.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mirevast::routing {
namespace {

using Codes = std::vector<std::string_view>;

// A null route means that the decision must carry no navigation at all, not merely one with an
// empty route.
struct RouteCase {
  const char* message;
  RouteIntent intent;
  Codes reasons;
  const char* route = nullptr;  // the screen opened, for LocalUiAction
};

TEST(ChatRouter, RoutesEachMessageByTheFirstStepThatDecides) {
  // Several rows pin the order of the steps. "zeig mir meine Bestellungen im Commerce" names shop
  // data, yet the verb and the screen win. "Trading öffnen" has its verb after the screen and
  // opens nothing. "öffne einstellungen und banking" opens /banking, so the screen named first in
  // the text isn't the one that counts. "Gold" alone stays chat, while "Wie steht Gold?" is a
  // market question.
  const RouteCase cases[] = {
      {"", RouteIntent::GeneralChat, {"NO_TOOL_TRIGGER"}},
      {"Wie viel Budget ist noch übrig?", RouteIntent::LocalUsage, {"LOCAL_USAGE_KEYWORD"}},
      {"Wie viel Kontingent habe ich left", RouteIntent::LocalUsage, {"LOCAL_USAGE_KEYWORD"}},
      {"Budget für Werbung planen", RouteIntent::GeneralChat, {"NO_TOOL_TRIGGER"}},
      {"Öffne bitte die Einstellungen",
       RouteIntent::LocalUiAction,
       {"NAV_VERB", "KNOWN_MODULE"},
       "/settings"},
      {"Öffnen die Rechnungen",
       RouteIntent::LocalUiAction,
       {"NAV_VERB", "KNOWN_MODULE"},
       "/invoices"},
      {"Zeig meine Dokumente",
       RouteIntent::LocalUiAction,
       {"NAV_VERB", "KNOWN_MODULE"},
       "/brain?tab=documents"},
      {"Trading öffnen", RouteIntent::GeneralChat, {"NO_TOOL_TRIGGER"}},
      {"Zeig mir das Trading-Modul",
       RouteIntent::LocalUiAction,
       {"NAV_VERB", "KNOWN_MODULE"},
       "/trading"},
      {"öffne einstellungen und banking",
       RouteIntent::LocalUiAction,
       {"NAV_VERB", "KNOWN_MODULE"},
       "/banking"},
      {"zeig mir meine Bestellungen im Commerce",
       RouteIntent::LocalUiAction,
       {"NAV_VERB", "KNOWN_MODULE"},
       "/commerce"},
      {"go to home", RouteIntent::LocalUiAction, {"NAV_VERB", "KNOWN_MODULE"}, "/"},
      // "chat" inside "chatbot" is no whole word, so nothing follows the verb.
      {"öffne den chatbot", RouteIntent::GeneralChat, {"NO_TOOL_TRIGGER"}},
      {"Was ist der Unterschied zwischen Umsatz und Gewinn in meinem Shop?",
       RouteIntent::GeneralChat,
       {"NO_TOOL_TRIGGER"}},
      {"Vergleiche 120 und 150 Bestellungen in meinem Shop",
       RouteIntent::GeneralChat,
       {"NO_TOOL_TRIGGER"}},
      {"Wie hoch war mein Umsatz am 12.03.2024?",
       RouteIntent::ShopifyQuery,
       {"SHOPIFY_DATA_KEYWORD"}},
      {"Wie läuft mein Shop?", RouteIntent::ShopifyQuery, {"SHOPIFY_DATA_KEYWORD"}},
      {"Wie steht Gold?", RouteIntent::MarketAnalysis, {"MARKET_SYMBOL_OR_TOPIC"}},
      {"Gold", RouteIntent::GeneralChat, {"NO_TOOL_TRIGGER"}},
      {"Wie ist der Wechselkurs?", RouteIntent::MarketAnalysis, {"MARKET_SYMBOL_OR_TOPIC"}},
      {"Recherchiere die neuen Förderprogramme", RouteIntent::WebSearch, {"RESEARCH_TRIGGER"}},
      {"Aktuelle News zu Bitcoin",
       RouteIntent::MarketPlusNews,
       {"MARKET_SYMBOL_OR_TOPIC", "RESEARCH_TRIGGER"}},
  };
  for (const RouteCase& c : cases) {
    // The router needs nothing but the text, so each row stands alone and rows can be added or
    // moved freely.
    const RouteDecision decision = route_chat_message(c.message);
    EXPECT_EQ(decision.intent, c.intent) << c.message;
    // The codes are compared as an ordered list: for a message that is both market and research,
    // the market code has to come first.
    EXPECT_EQ(decision.reason_codes, c.reasons) << c.message;
    // ASSERT leaves the test on a mismatch, so the navigation below is dereferenced only when it
    // is present.
    ASSERT_EQ(decision.navigation.has_value(), c.route != nullptr) << c.message;
    if (c.route != nullptr) {
      EXPECT_EQ(decision.navigation->route, c.route) << c.message;
    }
  }
}

TEST(ChatRouter, EachRouteCarriesItsCostAndNeeds) {
  // The flags follow the route. Usage and screen routes are Free and need nothing, and the shop
  // route is Free but needs the shop. A market or research route is Normal and needs the model
  // plus its one source; both together are Expensive and need the model and both sources. Even the
  // empty message needs the model, at the Cheap rate.
  const struct {
    const char* message;
    CostClass cost;
    bool claude, market, exa, shopify;
  } cases[] = {
      {"", CostClass::Cheap, true, false, false, false},
      {"Wie viel Budget ist noch übrig?", CostClass::Free, false, false, false, false},
      {"Öffne bitte die Einstellungen", CostClass::Free, false, false, false, false},
      {"Wie läuft mein Shop?", CostClass::Free, false, false, false, true},
      {"Wie steht Gold?", CostClass::Normal, true, true, false, false},
      {"Recherchiere die neuen Förderprogramme", CostClass::Normal, true, false, true, false},
      {"Aktuelle News zu Bitcoin", CostClass::Expensive, true, true, true, false},
  };
  for (const auto& c : cases) {
    const RouteDecision d = route_chat_message(c.message);
    EXPECT_EQ(d.cost_class, c.cost) << c.message;
    // Comparing the four flags as one array shows them all when one differs. The parentheses are
    // needed because the macro would otherwise split its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::array{d.needs_claude, d.needs_market, d.needs_exa, d.needs_shopify}),
              (std::array{c.claude, c.market, c.exa, c.shopify}))
        << c.message;
  }
  // The navigation carries a label for the user beside the route, in German and without the
  // article from the message.
  const RouteDecision settings = route_chat_message("Öffne bitte die Einstellungen");
  EXPECT_EQ(settings.navigation, (NavigationTarget{"/settings", "Einstellungen"}));
  EXPECT_EQ(route_intent_name(settings.intent), "LocalUiAction");
  EXPECT_EQ(cost_class_name(CostClass::Expensive), "Expensive");
}

}  // namespace
}  // namespace mirevast::routing
