/*
 * Finds the first known instrument that a message names and turns what the local database holds
 * for it into German fact text with its sources. read_footprints fills one FootprintShare across
 * the chart timeframes, footprint_text renders it, and both gather functions choose between facts,
 * nothing and an error from that share. A failed footprint read is kept in the share rather than
 * returned at once, so the timeframes that could be read still count. The full gather then adds
 * the newest analysis below the footprints.
 */
#include "domains/brain/domain_brains_trading.hpp"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <variant>

#include "base/rfc3339_time.hpp"
#include "base/unicode_case.hpp"
#include "domains/brain/brain_store.hpp"
#include "domains/tradingview/tradingview_store.hpp"
#include "logging/logging.hpp"

namespace mirevast::brain {

namespace {

constexpr std::string_view kTradingTarget = "mirevast::brain::domain_brains_trading";

using trading::scoring::Timeframe;
using trading::scoring::TimeframeReading;

struct Instrument {
  std::string_view symbol;
  std::array<std::string_view, 2> aliases;
};

// When a message names two instruments, the earlier row wins: "gold or eurusd" gives EURUSD.
// Aliases must be lower case, because they are looked up in a lowered message.
constexpr std::array<Instrument, 5> kInstruments = {{
    {"EURUSD", {"eurusd", "eur/usd"}},
    {"XAUUSD", {"xauusd", "gold"}},
    {"GBPUSD", {"gbpusd", "gbp/usd"}},
    {"USDJPY", {"usdjpy", "usd/jpy"}},
    {"BTCUSD", {"btcusd", "bitcoin"}},
}};

// A bar is used up to three of its timeframes old.
struct ChartTimeframe {
  std::string_view name;
  std::chrono::seconds oldest;
  Timeframe timeframe;
};

// Each limit is three bar lengths in seconds, such as 3 × 300 = 900 for 5m, so a new row needs its
// limit worked out the same way. The row order is also the order of lines and sources in the
// facts.
constexpr std::array<ChartTimeframe, 4> kTimeframes = {{
    {"5m", std::chrono::seconds(900), Timeframe::m5},
    {"15m", std::chrono::seconds(2700), Timeframe::m15},
    {"30m", std::chrono::seconds(5400), Timeframe::m30},
    {"1h", std::chrono::seconds(10800), Timeframe::h1},
}};

constexpr std::string_view kNativeLabel = "TradingView Native Footprint";
constexpr std::string_view kEstimatedLabel =
    "TradingView Footprint — ESTIMATED (Intrabar-Näherung)";

// The lines and bias readings of one group of bars.
struct BarGroup {
  std::vector<std::string> lines;
  std::vector<TimeframeReading> readings;
};

// A source is noted for each usable bar, even one that yields no line. Sources can therefore be
// filled while neither group has any text, and callers must go by the text.
struct FootprintShare {
  BarGroup native;
  BarGroup estimated;
  std::vector<std::string> sources;
  std::optional<db::DbError> read_failure;  // the first footprint read that failed
};

// Looks for the alias anywhere in the text, not as a whole word, so "Goldpreis" names XAUUSD. The
// returned view points into the constant table and stays valid after the message is gone.
std::optional<std::string_view> named_instrument(std::string_view message) {
  const std::string lowered = base::to_lower(message);
  for (const Instrument& instrument : kInstruments) {
    for (std::string_view alias : instrument.aliases) {
      if (lowered.find(alias) != std::string::npos) {
        return instrument.symbol;
      }
    }
  }
  return std::nullopt;
}

// Rounded to the places; the sign is that of the rounded value, so -0.2 is "0", not "-0".
std::string rounded(double value, int places) {
  std::string text = fmt::format("{:.{}f}", value, places);
  // A text made up only of '-', '0' and '.' is a negative zero: "-0.00000" loses its sign, while
  // "-10" keeps it because of the 1.
  if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

// Zero counts as positive: -0.2 is rounded to "0" and becomes "+0", while -3.6 becomes "-4".
std::string signed_rounded(double value) {
  std::string text = rounded(value, 0);
  return text.starts_with('-') ? text : "+" + text;
}

// Both ends of the age range count: a 5m bar exactly 900 seconds old is used, one of 901 seconds
// is not. A stamp in the future or one that cannot be parsed rules the bar out.
bool is_usable(const tradingview::FootprintBar& bar, const ChartTimeframe& timeframe,
               BrainNow now) {
  const auto stamped = base::parse_rfc3339(bar.bar_timestamp);
  if (!stamped) {
    return false;
  }
  const auto age = now - *stamped;
  return age >= age.zero() && age <= timeframe.oldest && bar.data_quality != "unavailable";
}

// The two volumes and the delta are required together, otherwise there is no line. The POC is
// optional, and the value area appears only when both of its bounds are known. Prices keep five
// places, so 1.085 is written "1.08500".
std::optional<std::string> bar_line(const tradingview::FootprintBar& bar,
                                    std::string_view timeframe) {
  if (!bar.figures.buy_volume || !bar.figures.sell_volume || !bar.figures.delta) {
    return std::nullopt;
  }
  std::string line = fmt::format(
      "{}: Buy-Volume {}, Sell-Volume {}, Delta {}", timeframe, rounded(*bar.figures.buy_volume, 0),
      rounded(*bar.figures.sell_volume, 0), signed_rounded(*bar.figures.delta));
  if (bar.figures.poc) {
    line += fmt::format(", POC {}", rounded(*bar.figures.poc, 5));
  }
  if (bar.figures.val && bar.figures.vah) {
    line += fmt::format(", Value Area {}-{}", rounded(*bar.figures.val, 5),
                        rounded(*bar.figures.vah, 5));
  }
  return line;
}

void add_bar(FootprintShare& share, const tradingview::FootprintBar& bar,
             const ChartTimeframe& timeframe, std::string_view symbol) {
  // Only the exact native name counts as native. Any other source lands in the estimated group, so
  // an unknown one is not presented as native.
  const bool native = bar.footprint_source == "tradingview_native";
  BarGroup& group = native ? share.native : share.estimated;
  if (auto line = bar_line(bar, timeframe.name)) {
    group.lines.push_back(std::move(*line));
  }
  // Independent of the line above: a bar with a score but no volumes still weighs in its group's
  // bias, provided another bar gives that group a line.
  if (bar.figures.long_pressure_score) {
    group.readings.push_back({*bar.figures.long_pressure_score, timeframe.timeframe});
  }
  share.sources.push_back(fmt::format("footprint_bars ({} {}, {})", symbol, timeframe.name,
                                      native ? kNativeLabel : kEstimatedLabel));
}

FootprintShare read_footprints(db::Pool& pool, std::string_view scope, std::string_view symbol,
                               BrainNow now) {
  FootprintShare share;
  for (const ChartTimeframe& timeframe : kTimeframes) {
    auto bar = read_pooled(pool, [&](sqlite3* db) {
      return tradingview::latest_footprint_bar(db, scope, symbol, timeframe.name);
    });
    if (!bar) {
      logging::warn(kTradingTarget, "footprint read failed; the timeframe is left out",
                    {{"symbol", std::string(symbol)},
                     {"timeframe", std::string(timeframe.name)},
                     {"error", bar.error().message}});
      // value_or keeps an error that is already held, so a later failure does not replace the
      // first one.
      share.read_failure = share.read_failure.value_or(bar.error());
      continue;
    }
    // A timeframe without a bar, or with one that is too old, is dropped without a trace. Only a
    // failed read sets read_failure, which lets the callers tell "nothing there" from "could not
    // look".
    if (*bar && is_usable(**bar, timeframe, now)) {
      add_bar(share, **bar, timeframe, symbol);
    }
  }
  return share;
}

// A group without lines shows no bias, whatever its readings.
std::optional<std::string> group_section(const BarGroup& group, std::string_view head) {
  if (group.lines.empty()) {
    return std::nullopt;
  }
  std::string section = fmt::format("{}\n{}", head, fmt::join(group.lines, "\n"));
  if (auto bias = trading::scoring::combine_timeframe_bias(group.readings)) {
    section += "\n" + describe_timeframe_bias(*bias);
  }
  return section;
}

// Empty only when neither group has a line. Each group gets its own bias, so native and estimated
// readings are not weighed together.
std::optional<std::string> footprint_text(const FootprintShare& share, std::string_view symbol) {
  std::vector<std::string> sections;
  for (auto section :
       {group_section(share.native,
                      fmt::format("TradingView NATIVE Footprint für {} (request.footprint(), "
                                  "Premium/Ultimate-Plan, keine echten Order-Zahlen):",
                                  symbol)),
        group_section(share.estimated,
                      fmt::format("TradingView Footprint — ESTIMATED für {} "
                                  "(Intrabar-Volumen-Näherung, kein natives Plan-Zugriff, keine "
                                  "echten Order-Zahlen):",
                                  symbol))}) {
    if (section) {
      // Elements of a braced list are const; the loop variable is a copy, which is why its text
      // can be moved out.
      sections.push_back(std::move(*section));
    }
  }
  if (sections.empty()) {
    return std::nullopt;
  }
  return fmt::format("{}", fmt::join(sections, "\n\n"));
}

std::string analysis_text(const AnalysisReading& analysis, std::string_view symbol) {
  return fmt::format(
      "Estimated Pressure für {} (aus Kerzengeometrie, keine echten Order-Zahlen): Long-Pressure "
      "{}%, Short-Pressure {}%, Momentum {}, Confidence {}%. Quelle: {}.",
      symbol, rounded(analysis.long_pressure_pct, 0), rounded(analysis.short_pressure_pct, 0),
      analysis.momentum, rounded(analysis.confidence_pct, 0), analysis.data_source_label);
}

}  // namespace

std::string describe_timeframe_bias(const trading::scoring::TimeframeBias& bias) {
  using namespace trading::scoring;
  return std::visit(
      [](const auto& read) -> std::string {
        using Read = std::decay_t<decltype(read)>;
        if constexpr (std::is_same_v<Read, LongBias>) {
          return fmt::format("Multi-Timeframe-Bias: LONG (gewichtet {}%).",
                             rounded(read.strength_pct, 0));
        } else if constexpr (std::is_same_v<Read, ShortBias>) {
          return fmt::format("Multi-Timeframe-Bias: SHORT (gewichtet {}%).",
                             rounded(read.strength_pct, 0));
        } else if constexpr (std::is_same_v<Read, NeutralBias>) {
          return "Multi-Timeframe-Bias: neutral, keine klare Richtung.";
        } else {
          // This branch takes whatever alternative is left, so a new kind of bias without these
          // two fields would fail to compile here until it gets its own branch.
          return fmt::format(
              "Multi-Timeframe-Bias: DIVERGENT — kurzfristig (5m/15m) Long-Pressure {}%, "
              "strukturell (30m/1h) Long-Pressure {}% — kurzfristiger Impuls widerspricht der "
              "Struktur.",
              rounded(read.short_term_long_pct, 0), rounded(read.structural_long_pct, 0));
        }
      },
      bias);
}

std::expected<std::optional<DomainFacts>, db::DbError> TradingBrain::gather_held_here(
    db::Pool& pool, std::string_view scope, std::string_view message, BrainNow now) const {
  const auto symbol = named_instrument(message);
  if (!symbol) {
    return std::nullopt;
  }
  FootprintShare share = read_footprints(pool, scope, *symbol, now);
  // Text takes precedence over a failure: if the 15m read fails but 5m gives a line, the 5m facts
  // are returned and the error is dropped.
  if (std::optional<std::string> footprints = footprint_text(share, *symbol)) {
    return DomainFacts{std::move(*footprints), std::move(share.sources), std::string(domain())};
  }
  if (share.read_failure) {
    return std::unexpected(std::move(*share.read_failure));
  }
  return std::nullopt;
}

std::expected<std::optional<DomainFacts>, db::DbError> TradingBrain::gather(
    db::Pool& pool, std::string_view scope, std::string_view message, BrainNow now) const {
  const auto symbol = named_instrument(message);
  if (!symbol) {
    return std::nullopt;
  }
  FootprintShare share = read_footprints(pool, scope, *symbol, now);
  std::optional<std::string> footprints = footprint_text(share, *symbol);
  if (!footprints) {
    // Without text, the noted bars must not be cited. This has to happen before the sources are
    // moved into the facts below.
    share.sources.clear();
  }
  // A failed analysis read ends the call with its error, even when footprints were found.
  MIREVAST_TRY(const auto analysis, read_pooled(pool, [&](sqlite3* db) {
                 return latest_analysis_reading(db, scope, *symbol);
               }));
  DomainFacts facts{{}, std::move(share.sources), std::string(domain())};
  if (analysis) {
    const std::string pressure = analysis_text(*analysis, *symbol);
    facts.text = footprints ? fmt::format("{}\n\n{}", *footprints, pressure) : pressure;
    facts.sources.push_back(fmt::format("trading_analyses ({})", analysis->data_source_label));
  } else if (footprints) {
    facts.text = std::move(*footprints);
  } else if (share.read_failure) {
    // Must be tested before the last branch, which states that no analysis exists and is reached
    // only if each footprint read succeeded.
    return std::unexpected(std::move(*share.read_failure));
  } else {
    facts.text = fmt::format(
        "Für {} liegt noch keine Marktanalyse vor. Zuerst Kursdaten importieren.", *symbol);
    facts.sources = {"trading_analyses (leer)"};
  }
  return facts;
}

}  // namespace mirevast::brain
