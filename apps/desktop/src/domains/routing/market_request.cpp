/*
 * Classifies trading text by lower-casing it and searching it for fixed phrases. An instrument is
 * looked for row by row through an alias table, where the plain word for the metal has to pass two
 * further tests; the general market question reuses that lookup and falls back on a phrase list.
 * The search for buy and sell wording is separate and collects all its hits instead of stopping at
 * the first. The text handed back is a view into constants defined here, so it outlives the
 * message it was found in.
 */
#include "domains/routing/market_request.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "base/unicode_case.hpp"
#include "base/word_character.hpp"
#include "domains/routing/phrase_lists.hpp"

namespace mirevast::routing {

namespace {

// Holds views only; the symbol literals and alias arrays they point to are constants with static
// lifetime.
struct Instrument {
  std::string_view symbol;
  std::span<const std::string_view> aliases;
};

// alias_counts recognises this entry by its text and gives it the stricter test, so the alias row
// and the word search share the one constant.
constexpr std::string_view kGold = "gold";

constexpr std::array<std::string_view, 4> kEurUsd = {"eur/usd", "eurusd", "euro dollar",
                                                     "euro/dollar"};
constexpr std::array<std::string_view, 4> kEurJpy = {"eur/jpy", "eurjpy", "euro yen", "euro/yen"};
constexpr std::array<std::string_view, 4> kUsdJpy = {"usd/jpy", "usdjpy", "dollar yen",
                                                     "dollar/yen"};
constexpr std::array<std::string_view, 5> kXauUsd = {"xau/usd", "xauusd", kGold, "goldpreis",
                                                     "gold preis"};
constexpr std::array<std::string_view, 4> kDxy = {"dxy", "dollarindex", "dollar index",
                                                  "dollar-index"};
constexpr std::array<std::string_view, 5> kBtcUsd = {"btc/usd", "btcusd", "bitcoin", "bitcoin kurs",
                                                     "bitcoin preis"};

// Row order decides when a message names several: "Gold oder EURUSD kaufen?" gives EURUSD,
// although gold comes first in the text.
constexpr std::array<Instrument, 6> kInstruments = {{{"EURUSD", kEurUsd},
                                                     {"EURJPY", kEurJpy},
                                                     {"USDJPY", kUsdJpy},
                                                     {"XAUUSD", kXauUsd},
                                                     {"DXY", kDxy},
                                                     {"BTCUSD", kBtcUsd}}};

// The words that make a bare "gold" mean the metal's price rather than a colour or a rule.
constexpr std::array<std::string_view, 27> kMarketContextWords = {
    "analysier", "trad",      "kauf",  "verkauf",     "check",     "long",         "short",
    "kurs",      "preis",     "chart", "struktur",    "setup",     "marktanalyse", "analyse",
    "steig",     "fäll",      "fall",  "sink",        "verlier",   "verlor",       "wie steht",
    "wie sieht", "was macht", "news",  "nachrichten", "timeframe", "session"};

// These count without an instrument, so "Wie ist der Wechselkurs?" is a market request while
// detect_market_instrument returns none. Matching is by exact substring, which is why spaced,
// hyphenated and joined spellings are separate entries.
constexpr std::array<std::string_view, 22> kMarketPhrases = {
    "wechselkurs",         "marktanalyse",     "markt analyse",  "kursverlauf",
    "kursentwicklung",     "preisentwicklung", "aktueller kurs", "aktuelle kurse",
    "aktueller preis von", "chart-analyse",    "chartanalyse",   "trading analyse",
    "trading-analyse",     "marktdruck",       "long pressure",  "short pressure",
    "market structure",    "marktstruktur",    "forex kurs",     "forex-kurs",
    "market analysis",     "exchange rate"};

// Entries must be lower case, since they are compared with lower-cased text. They may overlap, and
// then each is reported: "Du solltest jetzt kaufen" gives "jetzt kaufen" and "solltest jetzt
// kaufen".
constexpr std::array<std::string_view, 34> kTradeDirectives = {"kaufe jetzt",
                                                               "kauf jetzt",
                                                               "verkaufe jetzt",
                                                               "verkauf jetzt",
                                                               "jetzt verkaufen",
                                                               "jetzt kaufen",
                                                               "solltest kaufen",
                                                               "solltest verkaufen",
                                                               "solltest jetzt kaufen",
                                                               "solltest jetzt verkaufen",
                                                               "ich würde long gehen",
                                                               "ich würde short gehen",
                                                               "ich würde reingehen",
                                                               "ich würde jetzt reingehen",
                                                               "geh long",
                                                               "geh short",
                                                               "shorte das",
                                                               "shorte jetzt",
                                                               "long entry hier",
                                                               "short entry hier",
                                                               "perfekte einstieg",
                                                               "perfekter einstieg",
                                                               "jetzt einsteigen",
                                                               "jetzt der einstieg",
                                                               "kaufen wäre sinnvoll",
                                                               "verkaufen wäre sinnvoll",
                                                               "buy now",
                                                               "sell now",
                                                               "go long",
                                                               "go short",
                                                               "you should buy",
                                                               "you should sell",
                                                               "perfect entry",
                                                               "enter now"};

// "gold" as a maximal run of letters and digits, not inside "goldmünze" or "goldener".
bool has_whole_word_gold(std::string_view lower) {
  // A rejected hit does not end the search: in "goldener rahmen, gold" the hit at 0 runs on into a
  // letter, and the one at 17 counts.
  for (std::size_t pos = lower.find(kGold); pos != std::string_view::npos;
       pos = lower.find(kGold, pos + 1)) {
    if (!base::word_character_before(lower, pos) &&
        !base::word_character_at(lower, pos + kGold.size())) {
      return true;
    }
  }
  return false;
}

bool alias_counts(std::string_view lower, std::string_view alias) {
  if (alias == kGold) {
    // Both tests are needed: "Soll ich Gold kaufen?" passes through "kauf", while "ein Ring aus
    // Gold" has no market word and names no instrument. The context words are mostly stems that
    // also match inside longer words, anywhere in the message.
    return has_whole_word_gold(lower) && contains_any(lower, kMarketContextWords);
  }
  // The other aliases, "goldpreis" among them, need no word boundary or market word.
  return lower.find(alias) != std::string_view::npos;
}

std::optional<std::string_view> instrument_in(std::string_view lower) {
  for (const Instrument& instrument : kInstruments) {
    const bool found = std::ranges::any_of(
        instrument.aliases, [&](std::string_view alias) { return alias_counts(lower, alias); });
    if (found) {
      return instrument.symbol;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> detect_market_instrument(std::string_view text) {
  // The lower-cased temporary may die here, because the symbol returned points into the table and
  // not into the text.
  return instrument_in(base::to_lower(text));
}

bool is_market_request(std::string_view text) {
  const std::string lower = base::to_lower(text);
  // Calls instrument_in directly so that the text is lower-cased once for both tests.
  return instrument_in(lower).has_value() || contains_any(lower, kMarketPhrases);
}

std::optional<std::vector<std::string_view>> find_trade_directives(std::string_view text) {
  const std::string lower = base::to_lower(text);
  std::vector<std::string_view> found;
  for (std::string_view directive : kTradeDirectives) {
    if (lower.find(directive) != std::string::npos) {
      found.push_back(directive);
    }
  }
  if (found.empty()) {
    return std::nullopt;
  }
  return found;
}

}  // namespace mirevast::routing
