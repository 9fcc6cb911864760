/*
 * Decides by phrase matching whether a chat message takes one of the free routes or goes to the
 * model, and with which tools. The message is lower-cased once; the usage, navigation and shop
 * checks then run in that order, and the first hit returns. What they leave goes to
 * model_decision, which gets the message in its original case and can ask for market data and
 * research together. Nothing is stored between calls, so the result depends on the message, the
 * phrase lists and the order of the checks.
 */
#include "domains/routing/chat_router.hpp"

#include <array>
#include <span>
#include <string>

#include "base/unicode_case.hpp"
#include "domains/routing/market_request.hpp"
#include "domains/routing/phrase_lists.hpp"
#include "domains/routing/research_request.hpp"

namespace mirevast::routing {

namespace {

using Phrases = std::span<const std::string_view>;

// The lists are compared with lower-cased text, so an entry with a capital letter would not match.
// The sizes are written by hand: one too small does not compile, one too large leaves empty
// entries at the end.
constexpr std::array<std::string_view, 20> kUsagePhrases = {"wie viel usage",
                                                            "wieviel usage",
                                                            "usage übrig",
                                                            "usage verbleibend",
                                                            "wie viel kontingent",
                                                            "wieviel kontingent",
                                                            "kontingent übrig",
                                                            "wie viel budget",
                                                            "wieviel budget",
                                                            "budget übrig",
                                                            "wie viel von meinem plan",
                                                            "api kontingent",
                                                            "api-kontingent",
                                                            "api usage",
                                                            "wie viel guthaben",
                                                            "wieviel guthaben",
                                                            "how much usage",
                                                            "usage remaining",
                                                            "remaining budget",
                                                            "how much budget"};
// Catches wordings that no fixed phrase covers, but only together with a word from
// kRemainingWords: "ist mein kontingent noch übrig" has "kontingent" and "übrig", though not the
// phrase "kontingent übrig".
constexpr std::array<std::string_view, 4> kUsageWords = {"usage", "kontingent", "budget",
                                                         "guthaben"};
constexpr std::array<std::string_view, 4> kRemainingWords = {"übrig", "verbleibend", "remaining",
                                                             "left"};

// Searched in list order, not in the order of the message. Forms such as "öffne" and "öffnen" are
// both listed because verbs match as whole words only.
constexpr std::array<std::string_view, 17> kNavigationVerbs = {
    "öffne", "öffnen",  "oeffne",  "oeffnen",    "zeig mir",   "zeige mir",
    "zeig",  "gehe zu", "geh zu",  "wechsle zu", "wechsel zu", "navigiere zu",
    "open",  "go to",   "show me", "switch to",  "navigate to"};

// The names are a view of one of the arrays below, which live as long as the program; a temporary
// list would leave the span dangling.
struct Module {
  std::span<const std::string_view> names;
  NavigationTarget target;
};

constexpr std::array<std::string_view, 3> kTradingNames = {"trading", "trading-modul",
                                                           "trading modul"};
constexpr std::array<std::string_view, 1> kBankingNames = {"banking"};
constexpr std::array<std::string_view, 2> kPayoutNames = {"payouts", "auszahlungen"};
constexpr std::array<std::string_view, 1> kCommerceNames = {"commerce"};
constexpr std::array<std::string_view, 1> kNetworkingNames = {"networking"};
constexpr std::array<std::string_view, 1> kGrowthNames = {"growth"};
constexpr std::array<std::string_view, 3> kInvoiceNames = {"rechnungen", "invoices", "rechnung"};
constexpr std::array<std::string_view, 3> kDocumentNames = {"dokumente", "documents", "dokument"};
constexpr std::array<std::string_view, 2> kSettingsNames = {"einstellungen", "settings"};
constexpr std::array<std::string_view, 1> kChatNames = {"chat"};
constexpr std::array<std::string_view, 3> kHomeNames = {"startseite", "home", "dashboard"};

// The order decides when a message names several modules: "öffne chat und trading" gives Trading,
// because its row comes first. The second text of each target is its display label.
constexpr std::array<Module, 11> kModules = {{
    {kTradingNames, {"/trading", "Trading"}},
    {kBankingNames, {"/banking", "Banking"}},
    {kPayoutNames, {"/payouts", "Payouts"}},
    {kCommerceNames, {"/commerce", "Commerce"}},
    {kNetworkingNames, {"/networking", "Networking"}},
    {kGrowthNames, {"/growth", "Growth"}},
    {kInvoiceNames, {"/invoices", "Rechnungen"}},
    {kDocumentNames, {"/brain?tab=documents", "Dokumente"}},
    {kSettingsNames, {"/settings", "Einstellungen"}},
    {kChatNames, {"/chat", "Chat"}},
    {kHomeNames, {"/", "Startseite"}},
}};

// Questions about what a term means. They keep a message off the shop route even when it holds a
// shop phrase: "was bedeutet mein umsatz" goes on to the model.
constexpr std::array<std::string_view, 10> kDefinitionPhrases = {
    "bedeutet",       "unterschied",           "dasselbe wie",       "das gleiche wie",
    "heißt das,",     "heißt das automatisch", "difference between", "does that mean",
    "does this mean", "same thing as"};

// Each of these is enough for the shop route by itself, unless a definition phrase or two numbers
// rule it out.
constexpr std::array<std::string_view, 22> kShopPhrases = {"meine bestellungen",
                                                           "meine orders",
                                                           "meinen umsatz",
                                                           "mein umsatz",
                                                           "meine kunden",
                                                           "meine produkte",
                                                           "welchen plan habe ich",
                                                           "meine letzten orders",
                                                           "meine letzten bestellungen",
                                                           "my orders",
                                                           "my revenue",
                                                           "my customers",
                                                           "my shop",
                                                           "my store",
                                                           "do i have",
                                                           "verkaufen sich am besten",
                                                           "verkauft sich am besten",
                                                           "meistverkauft",
                                                           "welche bestellung war die größte",
                                                           "größte bestellung",
                                                           "wie läuft mein shop",
                                                           "wie läuft der shop"};
// Too general to decide alone, so they count only next to an entry of kOwnerWords: "wie viele
// kunden habe ich" matches through "kunden" and "habe ich".
constexpr std::array<std::string_view, 15> kShopDataWords = {
    "bestellung", "bestellungen", "orders",      "order",    "umsatz",
    "revenue",    "kunden",       "customers",   "produkte", "verkäufe",
    "verkauft",   "verkaufen",    "bestellwert", "aov",      "shop"};
constexpr std::array<std::string_view, 7> kOwnerWords = {
    "mein", "meine", "meinen", "meiner", "habe ich", "hatte ich", "hab ich"};

// The order of the two hits and the distance between them do not matter.
bool contains_both(std::string_view lower, Phrases first, Phrases second) {
  return contains_any(lower, first) && contains_any(lower, second);
}

// Written as plain ranges because std::isalnum depends on the locale and is undefined for negative
// char values, which the bytes of UTF-8 umlauts can be.
bool is_ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The end of the first occurrence whose neighbouring bytes are no ASCII letters or digits; a
// byte of a non-ASCII character counts as a boundary.
std::optional<std::size_t> whole_word_end(std::string_view text, std::string_view word) {
  // A hit inside a longer word is skipped and the search goes on one byte later. In "chatbot chat"
  // the hit at 0 is followed by 'b' and rejected; the one at 8 ends the text, so 12 is returned.
  for (std::size_t pos = text.find(word); pos != std::string_view::npos;
       pos = text.find(word, pos + 1)) {
    const std::size_t end = pos + word.size();
    const bool left_free = pos == 0 || !is_ascii_alnum(text[pos - 1]);
    // The end of the text is tested first, so text[end] is not read past the last byte.
    const bool right_free = end == text.size() || !is_ascii_alnum(text[end]);
    if (left_free && right_free) {
      return end;
    }
  }
  return std::nullopt;
}

// Needs a verb and, somewhere after it, a module name, both as whole words; other words may stand
// between them. In "go to settings and open it" the verb "open" decides, since it is listed before
// "go to", and as no module follows it there is no target.
std::optional<NavigationTarget> navigation_target(std::string_view lower) {
  for (std::string_view verb : kNavigationVerbs) {
    const auto end = whole_word_end(lower, verb);
    if (!end) {
      continue;
    }
    // Only the first verb found decides; the module must follow it.
    const std::string_view rest = lower.substr(*end);
    for (const Module& module : kModules) {
      for (std::string_view name : module.names) {
        // Searches only the text after the verb, so a module named before it does not count.
        if (whole_word_end(rest, name)) {
          return module.target;
        }
      }
    }
    // Later verbs are not tried. The message is then open to the shop check and the model.
    return std::nullopt;
  }
  return std::nullopt;
}

// Pieces split at everything but ASCII digits, '.' and ',' that hold a digit: "1.200,50" and
// "12.03.2024" are one number each.
bool has_two_numbers(std::string_view lower) {
  // "1.200,50 und 300" gives 2: the space closes the first piece, "und" adds nothing, and the
  // second piece is counted after the loop.
  int numbers = 0;
  bool piece_has_digit = false;
  for (char c : lower) {
    const bool digit = c >= '0' && c <= '9';
    if (digit || c == '.' || c == ',') {
      piece_has_digit = piece_has_digit || digit;
      continue;
    }
    // A piece made of punctuation alone, like the comma in "ja, bitte", holds no digit and is not
    // counted.
    numbers += piece_has_digit ? 1 : 0;
    piece_has_digit = false;
  }
  // Counts a number that ends the message, since no character follows to close its piece.
  numbers += piece_has_digit ? 1 : 0;
  return numbers >= 2;
}

bool asks_for_shop_data(std::string_view lower) {
  // These exclusions come before the shop words, so "mein umsatz war 500 und dann 700" is not a
  // shop query although it contains "mein umsatz". One number alone does not exclude anything.
  if (contains_any(lower, kDefinitionPhrases) || has_two_numbers(lower)) {
    return false;
  }
  return contains_any(lower, kShopPhrases) || contains_both(lower, kShopDataWords, kOwnerWords);
}

// The common part of the three routes that need no model. The needs_ flags stay at RouteDecision's
// defaults, and the caller adds what its route requires.
RouteDecision free_decision(std::string_view reason, RouteIntent intent) {
  RouteDecision decision;
  decision.reason_codes = {reason};
  decision.intent = intent;
  decision.cost_class = CostClass::Free;
  return decision;
}

RouteDecision model_decision(std::string_view message) {
  // The two checks are independent, so a message can trigger both, one or neither.
  const bool market = is_market_request(message);
  const bool research = is_research_request(message);
  RouteDecision decision;
  decision.needs_claude = true;
  decision.needs_market = market;
  decision.needs_exa = research;
  // The market code is added before the research code, so a message that triggers both lists them
  // in this order.
  if (market) {
    decision.reason_codes.push_back("MARKET_SYMBOL_OR_TOPIC");
  }
  if (research) {
    decision.reason_codes.push_back("RESEARCH_TRIGGER");
  }
  // Both triggers give MarketPlusNews at Expensive, and a single one gives its own intent at
  // Normal.
  if (market && research) {
    decision.intent = RouteIntent::MarketPlusNews;
    decision.cost_class = CostClass::Expensive;
  } else if (market || research) {
    decision.intent = market ? RouteIntent::MarketAnalysis : RouteIntent::WebSearch;
    decision.cost_class = CostClass::Normal;
  } else {
    // Intent and cost class keep RouteDecision's defaults here; the model is still needed, just
    // without a tool.
    decision.reason_codes.push_back("NO_TOOL_TRIGGER");
  }
  return decision;
}

}  // namespace

std::string_view route_intent_name(RouteIntent intent) {
  // Indexed by the enum's numeric value, so the names must follow the order of RouteIntent. A new
  // enumerator needs its name at the same position, or the lookup returns a wrong name or reads
  // past the array.
  constexpr std::array<std::string_view, 7> kNames = {
      "GeneralChat",    "LocalUsage", "LocalUiAction", "MarketAnalysis",
      "MarketPlusNews", "WebSearch",  "ShopifyQuery"};
  return kNames[static_cast<std::size_t>(intent)];
}

RouteDecision route_chat_message(std::string_view message) {
  const std::string lower = base::to_lower(message);
  // Runs first, so a message that has both a usage phrase and a navigation verb is treated as a
  // usage question.
  if (contains_any(lower, kUsagePhrases) || contains_both(lower, kUsageWords, kRemainingWords)) {
    return free_decision("LOCAL_USAGE_KEYWORD", RouteIntent::LocalUsage);
  }
  // A verb without a module does not end the routing: "zeig mir meine bestellungen" finds "zeig
  // mir" but no module, and then reaches the shop route through "meine bestellungen". "zeig mir
  // meine rechnungen" stops here with the invoices page.
  if (auto target = navigation_target(lower)) {
    RouteDecision decision = free_decision("NAV_VERB", RouteIntent::LocalUiAction);
    decision.reason_codes.push_back("KNOWN_MODULE");
    decision.navigation = target;
    return decision;
  }
  if (asks_for_shop_data(lower)) {
    RouteDecision decision = free_decision("SHOPIFY_DATA_KEYWORD", RouteIntent::ShopifyQuery);
    decision.needs_shopify = true;
    return decision;
  }
  // Passes the message as it was typed, not the lower-cased copy, so the market and research
  // checks still see its capital letters.
  return model_decision(message);
}

}  // namespace mirevast::routing
