/*
 * Defines how the API service's market analysis maps between JSON and records, writes the request
 * body and reads the reply. The tables nest: the analysis holds a snapshot, which holds the
 * current price, the timeframes and their confluence, and each timeframe holds a summary with its
 * structure. A parent table refers to its children by address, and calling a child's function
 * inside the parent's initialiser builds the child first. Reading starts from the outermost table
 * and ends in either a complete analysis or an error text.
 */
#include "domains/research/market_analysis.hpp"

#include "base/json.hpp"
#include "base/outside_record_forms.hpp"
#include "base/real_forms.hpp"
#include "base/try.hpp"
#include "cloud/hosted_rows.hpp"

namespace mirevast::research {

namespace {

using base::json_only_field;

// The latest close and the structure are required, while the change and the indicators are
// optional: a summary without rsi14 still reads, but one without latestClose rejects the whole
// reply.
const base::RecordForm<TimeframeSummary>& timeframe_summary_form() {
  static const base::RecordForm<TimeframeSummary> form{
      "TimeframeSummary",
      {json_only_field("latestClose", &TimeframeSummary::latest_close, base::RealForm{}),
       json_only_field("percentageChange", &TimeframeSummary::percentage_change,
                       base::OptionalRealForm{}),
       json_only_field("atr14", &TimeframeSummary::atr14, base::OptionalRealForm{}),
       json_only_field("rsi14", &TimeframeSummary::rsi14, base::OptionalRealForm{}),
       json_only_field("ema20", &TimeframeSummary::ema20, base::OptionalRealForm{}),
       json_only_field("structure", &TimeframeSummary::structure,
                       base::RecordValueForm<MarketStructure>{{}, &market_structure_form()})}};
  return form;
}

// Each timeframe may be absent on its own, and all of them share one summary table. The JSON keys
// start with a digit, which a C++ member name cannot, so key and member differ here.
const base::RecordForm<MarketTimeframes>& market_timeframes_form() {
  using Summary = base::OptionalRecordValueForm<TimeframeSummary>;
  static const base::RecordForm<MarketTimeframes> form{
      "MarketTimeframes",
      {json_only_field("1h", &MarketTimeframes::one_hour, Summary{{}, &timeframe_summary_form()}),
       json_only_field("30m", &MarketTimeframes::thirty_minutes,
                       Summary{{}, &timeframe_summary_form()}),
       json_only_field("15m", &MarketTimeframes::fifteen_minutes,
                       Summary{{}, &timeframe_summary_form()}),
       json_only_field("5m", &MarketTimeframes::five_minutes,
                       Summary{{}, &timeframe_summary_form()})}};
  return form;
}

// The price may be absent, but the freshness text and the age must be there, so a reply without a
// price still tells how old its data is.
const base::RecordForm<MarketCurrent>& market_current_form() {
  static const base::RecordForm<MarketCurrent> form{
      "MarketCurrent",
      {json_only_field("latestPrice", &MarketCurrent::latest_price, base::OptionalRealForm{}),
       json_only_field("freshness", &MarketCurrent::freshness, base::TextForm{}),
       json_only_field("dataAgeSeconds", &MarketCurrent::data_age_seconds, base::Int64Form{})}};
  return form;
}

// The counts are taken as sent; nothing here checks that the three trend counts add up to the
// number of timeframes analysed.
const base::RecordForm<MarketConfluence>& market_confluence_form() {
  static const base::RecordForm<MarketConfluence> form{
      "MarketConfluence",
      {json_only_field("timeframesAnalyzed", &MarketConfluence::timeframes_analyzed,
                       base::Int64Form{}),
       json_only_field("uptrendCount", &MarketConfluence::uptrend_count, base::Int64Form{}),
       json_only_field("downtrendCount", &MarketConfluence::downtrend_count, base::Int64Form{}),
       json_only_field("rangeCount", &MarketConfluence::range_count, base::Int64Form{})}};
  return form;
}

// All four members are required. The timeframes object must therefore be present even when none of
// the timeframes inside it is.
const base::RecordForm<MarketSnapshot>& market_snapshot_form() {
  static const base::RecordForm<MarketSnapshot> form{
      "MarketSnapshot",
      {json_only_field("displaySymbol", &MarketSnapshot::display_symbol, base::TextForm{}),
       json_only_field("current", &MarketSnapshot::current,
                       base::RecordValueForm<MarketCurrent>{{}, &market_current_form()}),
       json_only_field("timeframes", &MarketSnapshot::timeframes,
                       base::RecordValueForm<MarketTimeframes>{{}, &market_timeframes_form()}),
       json_only_field("confluence", &MarketSnapshot::confluence,
                       base::RecordValueForm<MarketConfluence>{{}, &market_confluence_form()})}};
  return form;
}

}  // namespace

// Stands outside the unnamed namespace because the header declares it; the timeframe summary's
// table above uses it through that declaration.
const base::RecordForm<MarketStructure>& market_structure_form() {
  static const base::RecordForm<MarketStructure> form{
      "MarketStructure",
      {json_only_field("trend", &MarketStructure::trend, base::TextForm{}),
       json_only_field("recentHigh", &MarketStructure::recent_high, base::OptionalRealForm{}),
       json_only_field("recentLow", &MarketStructure::recent_low, base::OptionalRealForm{}),
       json_only_field("lastHighLabel", &MarketStructure::last_high_label,
                       base::OptionalTextForm{}),
       json_only_field("lastLowLabel", &MarketStructure::last_low_label,
                       base::OptionalTextForm{})}};
  return form;
}

// The root of the nested tables: an error in any nested required value fails the analysis as a
// whole, so callers never receive a half-filled one.
const base::RecordForm<MarketAnalysis>& market_analysis_form() {
  static const base::RecordForm<MarketAnalysis> form{
      "MarketAnalysis",
      {json_only_field("symbol", &MarketAnalysis::symbol, base::TextForm{}),
       json_only_field("market", &MarketAnalysis::market,
                       base::RecordValueForm<MarketSnapshot>{{}, &market_snapshot_form()})}};
  return form;
}

std::string market_analysis_request(std::string_view symbol) {
  // Compact output without indentation. The replace handler turns invalid UTF-8 in the symbol into
  // U+FFFD, where the default handler would throw. A symbol EURUSD gives {"symbol":"EURUSD"}.
  return Json{{"symbol", symbol}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::expected<MarketAnalysis, std::string> read_market_analysis(std::string_view body) {
  // The text has to become one JSON value before the tables can be applied; a failure here hands
  // its message to the caller and no record is read.
  MIREVAST_TRY(const Json value, cloud::read_answer_json(body));
  return base::parse_record_object(market_analysis_form(), value);
}

}  // namespace mirevast::research
