/*
 * Sorts a message into a complexity by searching it for fixed phrases, and turns that into a fixed
 * set of limits. classify_turn_complexity trims and lower-cases the text, classify runs its tests
 * in order and stops at the first that fits, and budget_of supplies the numbers. Nothing is
 * remembered between calls, so the order of the tests and the phrase tables alone decide the
 * outcome.
 */
#include "assistant/chat/context/context_budget.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/word_character.hpp"

namespace mirevast::chat {

namespace {

using Phrases = std::span<const std::string_view>;

// Entries in the phrase tables must be lower case, since they are compared with the lower-cased
// message; one with a capital letter could not match.
constexpr std::string_view kSales[] = {"umsatz",  "bestellung", "bestellungen", "shop",   "shopify",
                                       "verkauf", "verkäufe",   "order",        "revenue"};
constexpr std::string_view kBank[] = {"konto",       "kontostand",    "bank",
                                      "liquidität",  "cashflow",      "cash",
                                      "transaktion", "transaktionen", "saldo"};
constexpr std::string_view kInvoices[] = {"rechnung", "rechnungen", "forderung",    "forderungen",
                                          "offen",    "fällig",     "zahlungsziel", "invoice"};
constexpr std::string_view kPayouts[] = {"auszahlung", "auszahlungen", "payout", "payouts",
                                         "ausgezahlt"};
constexpr std::string_view kTrading[] = {"trading", "position", "positionen", "eurusd", "chart",
                                         "kurs",    "markt",    "aktie",      "aktien"};
constexpr std::string_view kNetworking[] = {"lead",     "leads",      "kontakt",
                                            "kontakte", "networking", "outreach"};
constexpr std::string_view kCalendar[] = {"termin",  "termine", "kalender",
                                          "meeting", "morgen",  "nächste woche"};
constexpr std::string_view kGoals[] = {"ziel", "ziele", "zielerreichung", "goal", "goals"};
constexpr std::string_view kCosts[] = {"kosten", "ausgaben", "material",
                                       "marge",  "gewinn",   "profit"};
// A group counts once however many of its phrases occur: "bankkonto" contains both "bank" and
// "konto" but adds one. A new table takes part only when it is listed here, and the array size has
// to grow with it.
constexpr std::array<Phrases, 9> kTopicGroups = {
    Phrases(kSales),    Phrases(kBank),    Phrases(kInvoices),
    Phrases(kPayouts),  Phrases(kTrading), Phrases(kNetworking),
    Phrases(kCalendar), Phrases(kGoals),   Phrases(kCosts)};

constexpr std::string_view kReasoningWords[] = {
    "warum",           "wieso",
    "weshalb",         "warum steigt",
    "erkläre mir",     "erklär mir",
    "analysiere",      "analyse",
    "vergleiche",      "vergleich ",
    "bewerte",         "beurteile",
    "plane",           "plan für",
    "bereite",         "strategie",
    "optimiere",       "verbessere",
    "was wäre wenn",   "was passiert wenn",
    "wie kann ich",    "wie soll ich",
    "was soll ich",    "empfiehlst",
    "empfehlung",      "vorschlag",
    "welche schritte", "schritt für schritt",
    "zusammenhang",    "hängt das zusammen",
    "ursache",         "problem",
    "diagnose",        "warum nicht",
    "obwohl",          "trotzdem",
    "dagegen",         "why",
    "analyse ",        "compare",
    "explain",         "strategy",
    "recommend",
};

// The space that ends the English entries keeps "open " from matching "opened". As the message is
// trimmed, "open" as its last word does not match either.
constexpr std::string_view kActionWords[] = {
    "öffne",   "starte",     "mach auf",         "zeig mir",  "navigier", "erstelle",
    "lege an", "verschiebe", "lösche die datei", "speichere", "suche in", "schließe",
    "open ",   "launch ",    "create ",          "move ",     "delete ",
};

constexpr std::string_view kShortMessages[] = {
    "hallo",     "hi",          "hey",        "servus",     "moin",        "guten morgen",
    "guten tag", "guten abend", "danke",      "danke dir",  "vielen dank", "dankeschön",
    "merci",     "passt",       "alles klar", "ok",         "okay",        "super",
    "perfekt",   "top",         "gut",        "verstanden", "bis später",  "tschüss",
    "ciao",      "gute nacht",  "thanks",     "thank you",  "hello",       "good morning",
};

bool contains_any(std::string_view text, Phrases phrases) {
  return std::ranges::any_of(phrases, [&](std::string_view phrase) {
    return text.find(phrase) != std::string_view::npos;
  });
}

TurnComplexity classify(std::string_view trimmed, std::string_view lowered) {
  // "Umsatz und Kontostand" hits sales and bank, so the count is 2 and the search ends here.
  // "Guten Morgen" hits only the calendar, through "morgen", so it goes on and ends as
  // light_language.
  const auto groups = std::ranges::count_if(
      kTopicGroups, [&](Phrases group) { return contains_any(lowered, group); });
  if (groups >= 2) {
    return TurnComplexity::cross_domain_analysis;
  }
  // Reasoning is tested before action: "Erstelle eine Analyse" contains words of both and becomes
  // deep_reasoning, with the larger budget.
  if (contains_any(lowered, kReasoningWords)) {
    return TurnComplexity::deep_reasoning;
  }
  if (contains_any(lowered, kActionWords)) {
    return TurnComplexity::tool_execution;
  }
  // The whole message has to equal an entry once its outer punctuation is gone: "Danke!" is
  // light_language, "ok, danke" is not. The question mark is sought in `trimmed` because `bare`
  // has lost it, so "Danke?" becomes standard_reasoning.
  const std::string_view bare = base::trim_non_alphanumeric(lowered);
  const bool short_message = std::ranges::find(kShortMessages, bare) != std::end(kShortMessages);
  if (short_message && trimmed.find('?') == std::string_view::npos) {
    return TurnComplexity::light_language;
  }
  return TurnComplexity::standard_reasoning;
}

// The numbers are positional: graph_terms, nodes, walk_nodes, memories, history_messages.
// tool_execution, for example, gets 1 term, 4 nodes of which 1 is walked, 4 memories and 4
// messages. Reordering the fields of ContextBudget would shift them without a compile error, as
// they share one type.
ContextBudget budget_of(TurnComplexity complexity) {
  switch (complexity) {
    case TurnComplexity::light_language:
      return {complexity, 0, 0, 0, 0, 2};
    case TurnComplexity::standard_reasoning:
      return {complexity, 3, 12, 3, 5, 8};
    case TurnComplexity::deep_reasoning:
      return {complexity, 4, 18, 5, 8, 12};
    case TurnComplexity::tool_execution:
      return {complexity, 1, 4, 1, 4, 4};
    case TurnComplexity::cross_domain_analysis:
      return {complexity, 5, 24, 6, 10, 12};
  }
  // Reached only by a value outside the enumerators; it repeats the standard_reasoning numbers, so
  // the two lines have to change together.
  return {complexity, 3, 12, 3, 5, 8};
}

}  // namespace

std::string_view turn_complexity_name(TurnComplexity complexity) {
  switch (complexity) {
    case TurnComplexity::light_language:
      return "light_language";
    case TurnComplexity::standard_reasoning:
      return "standard_reasoning";
    case TurnComplexity::deep_reasoning:
      return "deep_reasoning";
    case TurnComplexity::tool_execution:
      return "tool_execution";
    case TurnComplexity::cross_domain_analysis:
      return "cross_domain_analysis";
  }
  return "standard_reasoning";
}

// An empty or blank message matches no phrase and gets the standard_reasoning budget.
ContextBudget classify_turn_complexity(std::string_view message) {
  const std::string_view trimmed = base::trim_white_space(message);
  const std::string lowered = base::to_lower(trimmed);
  return budget_of(classify(trimmed, lowered));
}

}  // namespace mirevast::chat
