/*
 * Works in two steps: read_footprint_payload checks the JSON against nested record forms and
 * yields the raw records, then footprint_from_payload turns those into one bar. The second step
 * copies the candle, fills in the footprint figures, rates their completeness, ranks the imbalance
 * levels and finally estimates the pressure. The estimate comes last because it needs the derived
 * delta and the number of ranked levels.
 */
#include "domains/tradingview/footprint_payload.hpp"

#include <algorithm>
#include <limits>

#include "base/outside_record_forms.hpp"
#include "base/real_forms.hpp"
#include "domains/trading/scoring/pressure_estimate.hpp"

namespace mirevast::tradingview {

namespace {

using base::field;

constexpr std::uint64_t kMostCount = std::numeric_limits<std::uint32_t>::max();

template <typename S>
base::RecordForm<S> strict_form(std::string_view name, std::vector<base::Field<S>> fields) {
  return base::RecordForm<S>{name, std::move(fields), true};
}

template <typename S, typename T, typename Form>
base::Field<S> member(std::string_view name, T S::*slot, Form form) {
  return base::json_only_field(name, slot, form);
}

// Built on first use and kept for the life of the program. The outer forms hold the address of
// this one, so it must not become a local or temporary object.
const base::RecordForm<RawBar>& bar_form() {
  using B = RawBar;
  static const auto form =
      strict_form<B>("RawBar", {member("open", &B::open, base::OptionalRealForm{}),
                                member("high", &B::high, base::OptionalRealForm{}),
                                member("low", &B::low, base::OptionalRealForm{}),
                                member("close", &B::close, base::OptionalRealForm{}),
                                member("volume", &B::volume, base::OptionalRealForm{})});
  return form;
}

const base::RecordForm<RawFootprint>& footprint_form() {
  using F = RawFootprint;
  static const auto form = strict_form<F>(
      "RawFootprint", {member("source", &F::source, base::OptionalTextForm{}),
                       member("buy_volume", &F::buy_volume, base::OptionalRealForm{}),
                       member("sell_volume", &F::sell_volume, base::OptionalRealForm{}),
                       member("total_volume", &F::total_volume, base::OptionalRealForm{}),
                       member("delta", &F::delta, base::OptionalRealForm{}),
                       member("delta_percent", &F::delta_percent, base::OptionalRealForm{}),
                       member("buy_percent", &F::buy_percent, base::OptionalRealForm{}),
                       member("sell_percent", &F::sell_percent, base::OptionalRealForm{}),
                       member("poc", &F::poc, base::OptionalRealForm{}),
                       member("vah", &F::vah, base::OptionalRealForm{}),
                       member("val", &F::val, base::OptionalRealForm{})});
  return form;
}

const base::RecordForm<RawImbalanceLevel>& level_form() {
  using L = RawImbalanceLevel;
  static const auto form = strict_form<L>(
      "RawImbalanceLevel",
      {member("side", &L::side, base::TextForm{}), member("price", &L::price, base::RealForm{}),
       member("strength", &L::strength, base::OptionalRealForm{})});
  return form;
}

const base::RecordForm<RawImbalances>& imbalances_form() {
  using I = RawImbalances;
  // The raw counts are 64-bit fields, but the form is given the 32-bit maximum as their upper
  // bound.
  const base::CountForm count{{{}, kMostCount, "u32"}};
  static const auto form = strict_form<I>(
      "RawImbalances",
      {member("buy_count", &I::buy_count, count), member("sell_count", &I::sell_count, count),
       member("strongest_buy_price", &I::strongest_buy_price, base::OptionalRealForm{}),
       member("strongest_sell_price", &I::strongest_sell_price, base::OptionalRealForm{}),
       member("levels", &I::levels, base::RecordListForm<RawImbalanceLevel>{{}, &level_form()})});
  return form;
}

const base::RecordForm<RawPayload>& payload_form() {
  using P = RawPayload;
  // The bar is the only nested record required here; footprint and imbalances may be absent, and
  // the later code tests for them before use.
  static const auto form = strict_form<P>(
      "RawPayload", {member("ticker_id", &P::ticker_id, base::OptionalTextForm{}),
                     member("timestamp", &P::timestamp, base::OptionalUnsignedForm{}),
                     member("bar", &P::bar, base::RecordValueForm<RawBar>{{}, &bar_form()}),
                     member("footprint", &P::footprint,
                            base::OptionalRecordValueForm<RawFootprint>{{}, &footprint_form()}),
                     member("imbalances", &P::imbalances,
                            base::OptionalRecordValueForm<RawImbalances>{{}, &imbalances_form()})});
  return form;
}

// A total of zero or below gives none instead of a division by zero. For example, 30 of 120 gives
// 25.
std::optional<double> percent_of(const std::optional<double>& part,
                                 const std::optional<double>& total) {
  if (part && total && *total > 0) {
    return *part / *total * 100;
  }
  return std::nullopt;
}

// The figures as sent; a figure not sent is derived from the volumes where both are known.
void fill_figures(const RawFootprint& sent, FootprintFigures& out) {
  const auto& buy = sent.buy_volume;
  const auto& sell = sent.sell_volume;
  const bool both = buy && sell;
  out.buy_volume = buy;
  out.sell_volume = sell;
  // A total that was sent wins even if it differs from buy plus sell. Without one, both volumes
  // are needed: buy 60 and sell 40 give a total of 100, while buy 60 alone gives none.
  out.total_volume =
      sent.total_volume ? sent.total_volume : (both ? std::optional(*buy + *sell) : std::nullopt);
  out.delta = sent.delta ? sent.delta : (both ? std::optional(*buy - *sell) : std::nullopt);
  // Total and delta must already be set in out, because the percentages read them from there and
  // so also work with derived values. With buy 60 and sell 40 the delta is 20, which gives a delta
  // percent of 20, a buy percent of 60 and a sell percent of 40.
  out.delta_percent =
      sent.delta_percent ? sent.delta_percent : percent_of(out.delta, out.total_volume);
  out.buy_percent = sent.buy_percent ? sent.buy_percent : percent_of(buy, out.total_volume);
  out.sell_percent = sent.sell_percent ? sent.sell_percent : percent_of(sell, out.total_volume);
  out.poc = sent.poc;
  out.vah = sent.vah;
  out.val = sent.val;
}

std::string data_quality(const std::optional<RawFootprint>& footprint) {
  if (!footprint) {
    return "unavailable";
  }
  // Tests presence, not value, so a volume of 0 still counts as sent. A missing total, delta or
  // percentage does not lower the quality, as these can be derived from the volumes.
  const bool complete = footprint->buy_volume && footprint->sell_volume && footprint->poc &&
                        footprint->vah && footprint->val;
  return complete ? "available" : "partial";
}

// One side's levels in payload order, or the strongest price alone when the script listed none
// but counted some; strongest first (no strength counts as 0), equal ones in payload order.
std::vector<RankedImbalance> ranked_side(const RawImbalances& sent, std::string_view side,
                                         std::uint64_t count,
                                         const std::optional<double>& strongest_price) {
  std::vector<RankedImbalance> levels;
  for (const RawImbalanceLevel& level : sent.levels) {
    // The comparison is exact, so a level whose side is neither "buy" nor "sell" in lower case
    // ends up in neither list.
    if (level.side == side) {
      levels.push_back({std::string(side), level.price, level.strength, 0});
    }
  }
  // Listed levels take precedence: the strongest price is used only if no level matched this side.
  // The stand-alone level carries no strength, and one level is made however high the count is.
  if (levels.empty() && count > 0 && strongest_price) {
    levels.push_back({std::string(side), *strongest_price, std::nullopt, 0});
  }
  // Stability keeps payload order among equals. Strengths of none, 2, 5 and 2 become 5, 2, 2,
  // none, with the two 2s in the order they were sent.
  std::ranges::stable_sort(levels, [](const RankedImbalance& a, const RankedImbalance& b) {
    return a.strength.value_or(0) > b.strength.value_or(0);
  });
  // Ranks start at 0 and are given per side, so a bar with levels on both sides has two levels of
  // rank 0; side and rank together identify a level.
  for (std::size_t rank = 0; rank < levels.size(); ++rank) {
    levels[rank].rank = static_cast<std::int64_t>(rank);
  }
  return levels;
}

}  // namespace

std::expected<RawPayload, std::string> read_footprint_payload(const Json& payload) {
  return base::parse_record(payload_form(), payload);
}

std::optional<ParsedFootprint> footprint_from_payload(const RawPayload& payload) {
  const RawBar& bar = payload.bar;
  // Volume is left out of this test on purpose of the contract: a candle without it still makes a
  // bar. The dereferences of the four prices further down rely on this check.
  if (!bar.open || !bar.high || !bar.low || !bar.close) {
    return std::nullopt;
  }
  ParsedFootprint parsed;
  FootprintFigures& figures = parsed.figures;
  figures.open = bar.open;
  figures.high = bar.high;
  figures.low = bar.low;
  figures.close = bar.close;
  figures.volume = bar.volume;
  if (payload.footprint) {
    fill_figures(*payload.footprint, figures);
  }
  // A missing footprint, a missing source or any other source text counts as estimated.
  const bool native = payload.footprint && payload.footprint->source == kNativeSource;
  parsed.footprint_source = native ? kNativeSource : kEstimatedSource;
  parsed.data_quality = data_quality(payload.footprint);

  std::uint32_t buy_levels = 0;
  std::uint32_t sell_levels = 0;
  if (payload.imbalances) {
    const RawImbalances& sent = *payload.imbalances;
    auto buys = ranked_side(sent, "buy", sent.buy_count, sent.strongest_buy_price);
    auto sells = ranked_side(sent, "sell", sent.sell_count, sent.strongest_sell_price);
    // These numbers come from the ranked lists, not from the counts sent: a buy count of 5 with no
    // levels but a strongest price gives 1. They are capped before narrowing, and taken before
    // buys is moved from.
    buy_levels = static_cast<std::uint32_t>(std::min<std::size_t>(buys.size(), UINT32_MAX));
    sell_levels = static_cast<std::uint32_t>(std::min<std::size_t>(sells.size(), UINT32_MAX));
    parsed.levels = std::move(buys);
    parsed.levels.insert(parsed.levels.end(), sells.begin(), sells.end());
  }

  // The volumes are passed as sent, but the delta comes from the figures, so a derived one is used
  // too. Without a footprint all three are empty and the estimate has the candle and the level
  // counts to go on.
  const auto pressure = trading::scoring::estimate_pressure(
      {payload.footprint ? payload.footprint->buy_volume : std::nullopt,
       payload.footprint ? payload.footprint->sell_volume : std::nullopt, figures.delta, *bar.open,
       *bar.high, *bar.low, *bar.close, buy_levels, sell_levels});
  // Without an estimate both scores stay empty rather than 0, so a reader can tell an unknown
  // pressure from a low one.
  if (pressure) {
    figures.long_pressure_score = pressure->long_pct;
    figures.short_pressure_score = pressure->short_pct;
  }
  parsed.ticker_id = payload.ticker_id;
  return parsed;
}

}  // namespace mirevast::tradingview
