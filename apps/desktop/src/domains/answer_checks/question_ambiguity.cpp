/*
 * Decides whether a calculation question can be read in more than one way or lacks an input, and
 * returns the matching finding. The question is lower-cased once, and everything after that
 * searches this copy for phrases. Mentioned topics become feature bits, which a table of rules
 * combines with trigger phrases; three further readings have their own tests in code. The first
 * hit wins, so the order of the rules and of the tests is part of the behaviour. A wording that
 * settles the reading ends the search before any of this.
 */
#include "domains/answer_checks/question_ambiguity.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <vector>

#include "base/unicode_case.hpp"
#include "base/utf8.hpp"
#include "domains/answer_checks/ascii_digit.hpp"
#include "domains/routing/phrase_lists.hpp"

namespace mirevast::answer_checks {

namespace {

using routing::AmbiguityState;
using Phrases = std::vector<std::string_view>;
using enum AmbiguityFeature;

// The user has already fixed the reading.
constexpr std::array<std::string_view, 15> kExclusions = {"nach meiner rechnung",
                                                          "einfach nur",
                                                          "nur die fixen",
                                                          "nur die festen",
                                                          "rechne einfach",
                                                          "über den daumen",
                                                          "ohne investitionen",
                                                          "ohne capex",
                                                          "grob geschätzt",
                                                          "vereinfacht",
                                                          "der einfachheit halber",
                                                          "ohne steuern",
                                                          "ohne weitere kosten",
                                                          "sonst keine kosten",
                                                          "mehr kosten gibt es nicht"};

// One phrase of the group is enough to set its feature.
struct FeatureGroup {
  AmbiguityFeature feature;
  Phrases phrases;
};

// A function-local static is built on the first call and then shared, with initialization that is
// safe across threads. The order of the groups does not matter, since each sets its own bit and
// none stops the search. Phrases must be in lower case, because they are compared with the
// lower-cased question.
const std::array<FeatureGroup, 14>& feature_groups() {
  static const std::array<FeatureGroup, 14> groups = {{
      {mentions_revenue,
       {"einnahmen", "umsatz", "umsätze", "erlöse", "erlös", "revenue", "income", "einkünfte",
        "verkaufserlöse", "bruttoumsatz", "nettoumsatz"}},
      {mentions_named_costs,
       {"feste kosten", "festen kosten", "fixe kosten", "fixen kosten", "fixkosten", "festkosten",
        "fixed costs", "variable kosten", "variablen kosten", "variable costs", "personalkosten",
        "materialkosten", "miete", "lohnkosten", "wareneinsatz", "herstellkosten", "lagerkosten",
        "marketingkosten", "versandkosten"}},
      {mentions_all_costs,
       {"gesamtkosten", "gesamten kosten", "alle kosten", "allen kosten", "sämtliche kosten",
        "sämtlichen kosten", "total costs", "gesamtausgaben", "kosten insgesamt", "alle ausgaben",
        "vollkosten"}},
      {mentions_investment,
       {"investitionen", "investition", "capex", "anschaffungen", "anschaffung", "investiert",
        "kapitalausgaben"}},
      {mentions_depreciation,
       {"abschreibung", "abschreibungen", "afa", "depreciation", "amortisation"}},
      {mentions_working_capital,
       {"working capital", "umlaufvermögen", "vorräte", "forderungen", "verbindlichkeiten",
        "betriebskapital"}},
      {mentions_capital_employed,
       {"eingesetztes kapital", "eingesetzten kapital", "kapitaleinsatz", "investiertes kapital",
        "investment", "einsatz von", "startkapital", "eigenkapital"}},
      {mentions_entry_price,
       {"einstieg", "einstiegskurs", "entry", "kaufkurs", "eingestiegen bei"}},
      {mentions_price_target, {"kursziel", "ziel bei", "target", "take profit", "zielkurs"}},
      {mentions_stop_price, {"stop", "stopp", "stop-loss", "stoploss", "absicherung bei"}},
      {mentions_fees, {"gebühr", "gebühren", "fee", "fees", "provision", "transaktionskosten"}},
      {mentions_taxes, {"steuer", "steuern", "mwst", "ust", "umsatzsteuer", "vat", "tax"}},
      {mentions_gross,
       {"brutto", "inkl. mwst", "inklusive mwst", "inkl mwst", "gross", "mit mwst"}},
      {mentions_net,
       {"netto", "exkl. mwst", "zzgl. mwst", "ohne mwst", "net of", "zuzüglich mwst"}},
  }};
  return groups;
}

// A rule fires when one trigger is found, all features in requires_all are present and none in
// excludes is. The excluded features are the inputs or wordings that would resolve the ambiguity,
// so mentioning just one of them silences the rule.
struct TableRule {
  AmbiguityFinding finding;
  Phrases triggers;
  std::vector<AmbiguityFeature> requires_all;
  std::vector<AmbiguityFeature> excludes;
};

constexpr std::string_view kOtherCosts = "die übrigen Kostenpositionen";
constexpr std::string_view kNamedCosts = "Einnahmen minus die genannten Kostenpositionen";

// The order matters, because triggers overlap and the first matching rule is returned. A question
// with "marge", revenue, a gross amount and fixed costs fits both the margin rule and the
// gross-or-net rule; the margin rule stands earlier and answers. Put a more specific rule before a
// general one. Take "Umsatz 5000, Fixkosten 2000, freier Cashflow?": revenue and named costs are
// present, so the first rule applies; once "Investitionen" is mentioned as well, it no longer
// does.
const std::array<TableRule, 8>& table_rules() {
  static const std::array<TableRule, 8> rules = {{
      {{AmbiguityState::needs_missing_input, "fcf_partial_costs", "freier Cashflow", kNamedCosts,
        "Einnahmen minus ALLE betrieblichen Kosten (fix und variabel) minus Investitionen",
        "variable Kosten und Investitionen"},
       {"freier cashflow", "freien cashflow", "freie cashflow", "freiem cashflow", "free cash flow",
        "freecashflow", "fcf"},
       {mentions_revenue, mentions_named_costs},
       {mentions_all_costs, mentions_investment}},
      {{AmbiguityState::needs_missing_input, "operating_cashflow_partial", "operativer Cashflow",
        kNamedCosts, "Ergebnis bereinigt um Abschreibungen und die Veränderung des Working Capital",
        "Abschreibungen und die Working-Capital-Veränderung"},
       {"operativer cashflow", "operativen cashflow", "operative cashflow", "operativem cashflow",
        "operating cash flow", "ocf"},
       {mentions_revenue, mentions_named_costs},
       {mentions_all_costs, mentions_working_capital, mentions_depreciation}},
      {{AmbiguityState::needs_missing_input, "margin_partial_costs", "Marge",
        "Marge auf Basis der genannten Kostenposition (Rohmarge)",
        "Nettomarge auf Basis aller Kosten", kOtherCosts},
       {"marge", "gewinnmarge", "margin", "umsatzrendite", "rohertrag"},
       {mentions_revenue, mentions_named_costs},
       {mentions_all_costs}},
      {{AmbiguityState::needs_missing_input, "profit_partial_costs", "Gewinn",
        "Einnahmen minus die genannte Kostenposition (Deckungsbeitrag)", "Gewinn nach allen Kosten",
        kOtherCosts},
       {"gewinn", "profit", "ergebnis", "überschuss"},
       {mentions_revenue, mentions_named_costs},
       {mentions_all_costs}},
      {{AmbiguityState::needs_missing_input, "return_without_base", "Rendite",
        "Ergebnis im Verhältnis zum Umsatz", "Ergebnis im Verhältnis zum eingesetzten Kapital",
        "das eingesetzte Kapital"},
       {"rendite", "roi", "return on investment", "kapitalrendite", "verzinsung"},
       {mentions_revenue},
       {mentions_capital_employed}},
      {{AmbiguityState::needs_missing_input, "risk_reward_missing_stop", "Chance-Risiko-Verhältnis",
        "nur der Abstand zum Kursziel", "Abstand zum Kursziel geteilt durch den Abstand zum Stop",
        "der Stop-Kurs"},
       {"chance-risiko", "chance/risiko", "crv", "risk reward", "risk/reward", "rrr",
        "chancen-risiko"},
       {mentions_entry_price, mentions_price_target},
       {mentions_stop_price}},
      {{AmbiguityState::needs_missing_input, "payout_partial_deductions", "Auszahlungsbetrag",
        "Bruttobetrag minus die genannten Gebühren", "Nettobetrag nach Gebühren UND Steuern",
        "die Steuern"},
       {"auszahlung", "auszahlungsbetrag", "payout", "ausgezahlt", "was kommt an",
        "was bleibt übrig"},
       {mentions_fees},
       {mentions_taxes, mentions_all_costs}},
      {{AmbiguityState::multiple_valid_interpretations, "gross_or_net_basis",
        "Berechnungsbasis (brutto oder netto)", "gerechnet auf den genannten Bruttobetrag",
        "gerechnet auf den Nettobetrag, also ohne Umsatzsteuer", std::nullopt},
       {"marge", "gewinn", "umsatz", "rendite", "profit"},
       {mentions_gross, mentions_revenue},
       {mentions_net}},
  }};
  return rules;
}

// From 10 % to 15 % is 5 percentage points, but a relative rise of 50 %. The last field stays
// empty here and in the next two findings: nothing is missing from the question, only the reading
// is open.
constexpr AmbiguityFinding kPercentVsPoint = {AmbiguityState::multiple_valid_interpretations,
                                              "percent_vs_percentage_point",
                                              "die Veränderung",
                                              "die Differenz in Prozentpunkten",
                                              "die relative Veränderung in Prozent",
                                              std::nullopt};
// Said on a Monday, "nächsten Freitag" can mean the Friday in four days or the one in eleven.
constexpr AmbiguityFinding kNextWeekday = {
    AmbiguityState::multiple_valid_interpretations,
    "next_weekday_this_or_following_week",
    "der genannte Wochentag",
    "der nächste Termin dieses Wochentags, also noch in dieser Woche",
    "derselbe Wochentag in der kommenden Woche",
    std::nullopt};
// One outlier pulls the two apart: 1, 2, 3 and 100 have a mean of 26.5 and a median of 2.5.
constexpr AmbiguityFinding kMeanOrMedian = {AmbiguityState::multiple_valid_interpretations,
                                            "mean_or_median",
                                            "der typische Wert",
                                            "das arithmetische Mittel",
                                            "der Median, der von Ausreißern nicht verzerrt wird",
                                            std::nullopt};

using routing::contains_any;

// Lets the tests below write their phrases in braces. The using declaration above puts the routing
// function into the same overload set, and the call with a span resolves to that one, not back to
// this. The list lives until the end of the call, which is as long as the span needs it.
bool contains_any(std::string_view lower, std::initializer_list<std::string_view> phrases) {
  return contains_any(lower, std::span(phrases.begin(), phrases.size()));
}

// The enumerator's value is the bit index, here as in ambiguity_features, so both must convert it
// the same way.
bool has_feature(const AmbiguityFeatures& features, AmbiguityFeature feature) {
  return features.test(static_cast<std::size_t>(feature));
}

bool rule_matches(const TableRule& rule, std::string_view lower,
                  const AmbiguityFeatures& features) {
  // An empty requires_all or excludes sets no condition, as all_of and none_of are true for an
  // empty list.
  return contains_any(lower, rule.triggers) &&
         std::ranges::all_of(rule.requires_all,
                             [&](AmbiguityFeature f) { return has_feature(features, f); }) &&
         std::ranges::none_of(rule.excludes,
                              [&](AmbiguityFeature f) { return has_feature(features, f); });
}

// Takes two percentages, a question about the size of the change and no word that fixes the
// measure. "Von 10 % auf 15 %, um wie viel ist das gestiegen?" qualifies; with "Prozentpunkte" or
// "relativ" in it the user has already chosen.
bool asks_percent_change(std::string_view lower) {
  return count_percent_mentions(lower) >= 2 &&
         contains_any(lower, {"um wie viel", "wie stark", "wie viel ist", "wie sehr"}) &&
         !contains_any(lower, {"prozentpunkt", "prozentpunkte", "wie viel prozent",
                               "wieviel prozent", "relativ", "absolut"});
}

// "nächsten Freitag" leaves the week open, whereas "nächste Woche Freitag" names it and is ruled
// out by the last list. The spaces after "nächste" and "am" belong to the phrases and must survive
// any tidying of the lists.
bool asks_next_weekday(std::string_view lower) {
  return contains_any(lower, {"nächsten ", "nächster ", "nächste "}) &&
         contains_any(lower, {"montag", "dienstag", "mittwoch", "donnerstag", "freitag", "samstag",
                              "sonntag"}) &&
         !contains_any(lower, {"diese woche", "kommende woche", "nächste woche", "am ", "datum"});
}

// Needs a word for the average, a word for what is usual and at least four numbers: "Was ist im
// Schnitt normal bei 10, 12, 11 und 95?" has all three. The number count comes from the caller,
// which needs it for the table as well.
bool asks_typical_average(std::string_view lower, std::size_t number_groups) {
  return contains_any(lower, {"durchschnitt", "durchschnittlich", "im schnitt"}) &&
         contains_any(lower, {"typisch", "typischerweise", "normal", "üblich", "repräsentativ"}) &&
         number_groups >= 4;
}

// Whether one of the three characters before byte `pos` is an ASCII digit.
bool digit_just_before(std::string_view text, std::size_t pos) {
  // Covers "12%" as well as "12 %": in the second case the first step back finds the space and the
  // next one the "2". A "%" with no figure close before it is not taken as a percentage.
  for (int chars = 0; chars < 3 && pos > 0; ++chars) {
    // Steps back over whole characters, so a non-breaking space, two bytes in UTF-8, uses up one
    // of the three steps and not two. The test for 0 keeps the position from wrapping around at
    // the start of the text.
    do {
      --pos;
    } while (pos > 0 && !base::is_char_boundary(text, pos));
    // One byte is enough to look at: the first byte of a multi-byte character is never in the
    // ASCII range.
    if (is_ascii_digit(text[pos])) {
      return true;
    }
  }
  return false;
}

// Counts without overlap, since the search resumes after the match. The needle must not be empty,
// or the search would resume at the same place forever.
std::size_t count_occurrences(std::string_view text, std::string_view needle) {
  std::size_t count = 0;
  for (auto at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

}  // namespace

// Expects lower-cased text and does not convert it itself; a capital letter in the input would
// keep the lower-case phrases from matching.
AmbiguityFeatures ambiguity_features(std::string_view lower_question) {
  AmbiguityFeatures features;
  for (const FeatureGroup& group : feature_groups()) {
    if (contains_any(lower_question, group.phrases)) {
      features.set(static_cast<std::size_t>(group.feature));
    }
  }
  return features;
}

// Commas and points do not end a group, so "1.500,50 und 3" has two groups. Lists therefore need a
// space or another character between the numbers: "10, 12, 11" counts as three, "10,12,11" as one.
std::size_t count_number_groups(std::string_view text) {
  std::size_t groups = 0;
  bool in_group_with_digit = false;
  for (char c : text) {
    if (is_ascii_digit(c)) {
      // Counted at the first digit of a group, so separators standing alone add nothing.
      groups += in_group_with_digit ? 0 : 1;
      in_group_with_digit = true;
    } else if (c != ',' && c != '.') {
      in_group_with_digit = false;
    }
  }
  return groups;
}

// Adds up both spellings. The word is searched with its leading space and no digit test, and as
// part of longer words, so " prozentpunkte" counts too; asks_percent_change sorts those questions
// out by its own list.
std::size_t count_percent_mentions(std::string_view lower_text) {
  std::size_t count = 0;
  for (std::size_t at = lower_text.find('%'); at != std::string_view::npos;
       at = lower_text.find('%', at + 1)) {
    count += digit_just_before(lower_text, at) ? 1 : 0;
  }
  return count + count_occurrences(lower_text, " prozent");
}

// Returns a default finding both when the wording settles the reading and when no test matches, so
// the caller cannot tell these two cases apart.
AmbiguityFinding classify_question_ambiguity(std::string_view question) {
  std::string lower = base::to_lower(question);
  // Must come before the table: "rechne einfach: Umsatz 5000, Fixkosten 2000, Gewinn?" would
  // otherwise match the profit rule although the user wants the simple calculation.
  if (contains_any(lower, kExclusions)) {
    return {};
  }
  AmbiguityFeatures features = ambiguity_features(lower);
  std::size_t number_groups = count_number_groups(lower);
  // The table is about calculations with given figures, so "Was ist die Marge?" without numbers
  // never reaches it.
  if (number_groups >= 2) {
    for (const TableRule& rule : table_rules()) {
      if (rule_matches(rule, lower, features)) {
        return rule.finding;
      }
    }
  }
  // The remaining tests stand outside the number condition because they bring their own: this one
  // counts percentages, the weekday test needs no number, and the average test asks for four. They
  // run after the table, so a matching table rule takes precedence.
  if (asks_percent_change(lower)) {
    return kPercentVsPoint;
  }
  if (asks_next_weekday(lower)) {
    return kNextWeekday;
  }
  if (asks_typical_average(lower, number_groups)) {
    return kMeanOrMedian;
  }
  return {};
}

}  // namespace mirevast::answer_checks
