/*
 * Reads candles from the hosted backend, rates them, and sends analyses and candle batches to its
 * database functions. An analysis runs in a fixed order: check the timeframe, fetch, rate, store,
 * and each step returns early on failure. The calls that talk to the backend fail with CloudError;
 * the analysis turns these into TradingError, logging some details on the way. Row forms decode
 * what comes back, while the import's answer is checked by hand because it is a bare array of
 * counts.
 */
#include "domains/trading/trading_cloud.hpp"

#include <algorithm>

#include "base/real_forms.hpp"
#include "base/record_form.hpp"
#include "base/try.hpp"
#include "cloud/every_page.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization.hpp"
#include "cloud/organization_calls.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::trading {

namespace {

// A hosted candle read straight into the local record; its id is the backend's text, which no
// caller uses, so it is skipped and the record keeps none.
const base::RecordForm<MarketCandle>& market_candle_row_form() {
  using base::json_only_field;
  using R = MarketCandle;
  // Built on the first call and shared by later ones, so the returned reference stays valid until
  // the program ends. Volume is the one field with an optional form, as a candle may have none.
  static const base::RecordForm<R> form{
      "MarketCandleRow",
      {json_only_field("instrument", &R::instrument, base::TextForm{}),
       json_only_field("timeframe", &R::timeframe, base::TextForm{}),
       json_only_field("occurred_at", &R::occurred_at, base::TextForm{}),
       json_only_field("open", &R::open, base::RealForm{}),
       json_only_field("high", &R::high, base::RealForm{}),
       json_only_field("low", &R::low, base::RealForm{}),
       json_only_field("close", &R::close, base::RealForm{}),
       json_only_field("volume", &R::volume, base::OptionalRealForm{}),
       json_only_field("source", &R::source, base::TextForm{})}};
  return form;
}

// Decoded to check that the answer has the shape of a stored analysis; the values are dropped
// afterwards.
struct TradingAnalysisRow {
  std::string id;
  std::string market_request_id;
  double long_pressure_pct = 0;
  double short_pressure_pct = 0;
  std::string momentum;
  double confidence_pct = 0;
  std::string mode;
  std::string data_source_label;
  std::string created_at;
};

const base::RecordForm<TradingAnalysisRow>& trading_analysis_row_form() {
  using base::json_only_field;
  using R = TradingAnalysisRow;
  static const base::RecordForm<R> form{
      "TradingAnalysisRow",
      {json_only_field("id", &R::id, base::TextForm{}),
       json_only_field("market_request_id", &R::market_request_id, base::TextForm{}),
       json_only_field("long_pressure_pct", &R::long_pressure_pct, base::RealForm{}),
       json_only_field("short_pressure_pct", &R::short_pressure_pct, base::RealForm{}),
       json_only_field("momentum", &R::momentum, base::TextForm{}),
       json_only_field("confidence_pct", &R::confidence_pct, base::RealForm{}),
       json_only_field("mode", &R::mode, base::TextForm{}),
       json_only_field("data_source_label", &R::data_source_label, base::TextForm{}),
       json_only_field("created_at", &R::created_at, base::TextForm{})}};
  return form;
}

// The import function is sent occurredAt, whereas the table's rows are read with occurred_at, so
// the two spellings must not be unified. A candle without volume still sends the key.
Json candle_json(const CsvCandle& candle) {
  return {{"occurredAt", candle.occurred_at},
          {"open", candle.open},
          {"high", candle.high},
          {"low", candle.low},
          {"close", candle.close},
          {"volume", or_null(candle.volume)}};
}

// The first count of the function's answer, an array of whole numbers.
std::expected<std::int64_t, cloud::CloudError> import_count(const cloud::HostedAnswer& answer) {
  // The status comes first, so that an error body is reported as the backend sent it and not as a
  // malformed array.
  if (cloud::is_error_status(answer.status)) {
    return std::unexpected(cloud::unexpected_response(answer.body));
  }
  auto value = cloud::read_answer_array(answer.body);
  if (!value) {
    return std::unexpected(
        cloud::unexpected_response(std::string(cloud::kMalformed) + value.error()));
  }
  // Every element is checked although the first alone is returned: [5, "x"] is refused, not
  // counted as 5.
  for (const Json& element : *value) {
    if (!element.is_number_integer()) {
      return std::unexpected(cloud::unexpected_response(
          std::string(cloud::kMalformed) + "expected an integer, found " + element.dump()));
    }
  }
  // An empty array gets its own message, and front() below needs at least one element.
  if (value->empty()) {
    return std::unexpected(cloud::unexpected_response(std::string(cloud::kEmptyResponse)));
  }
  return value->front().get<std::int64_t>();
}

// For these two kinds the detail goes to the log; the caller receives the text from describe.
TradingError from_cloud(const cloud::CloudError& error) {
  if (error.kind == cloud::CloudError::Kind::unreachable ||
      error.kind == cloud::CloudError::Kind::unexpected_response) {
    cloud::log_failure_detail(error.detail);
  }
  return {TradingError::Kind::cloud, cloud::describe(error)};
}

}  // namespace

// Storing is part of the analysis: when it fails, the finished rating is discarded and the error
// returned. Cloud errors are converted by hand here because this function's error type is
// TradingError.
std::expected<InstrumentAnalysis, TradingError> analyze_cloud_instrument(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view instrument, std::string_view timeframe) {
  // Checked before the first request, so an unknown timeframe costs no call to the backend.
  MIREVAST_TRY(validate_timeframe(timeframe));
  auto candles =
      fetch_cloud_market_data(settings, access_token, instrument, timeframe, kAnalysedCandles);
  if (!candles) {
    return std::unexpected(from_cloud(candles.error()));
  }
  MIREVAST_TRY(InstrumentAnalysis analysis, rate_instrument(instrument, timeframe, *candles));
  auto stored = create_cloud_trading_analysis(settings, access_token, instrument, timeframe,
                                              analysis_figures(analysis));
  if (!stored) {
    return std::unexpected(from_cloud(stored.error()));
  }
  return analysis;
}

std::expected<std::vector<MarketCandle>, cloud::CloudError> fetch_cloud_market_data(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view instrument, std::string_view timeframe, std::int64_t limit) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // The descending order matters together with the limit below: cutting off an ascending list
  // would keep the oldest candles.
  const std::string path =
      "/rest/v1/trading_market_data?select=id,instrument,timeframe,occurred_at,open,high,low,"
      "close,volume,source&" +
      cloud::eq_filter("organization_id", organization) + "&" +
      cloud::eq_filter("instrument", instrument) + "&" + cloud::eq_filter("timeframe", timeframe) +
      "&order=occurred_at.desc";
  // A negative limit becomes 0 before the cast; -1 cast directly would turn into the largest
  // 64-bit value and ask for practically everything.
  return cloud::fetch_every_page(
      settings, access_token, path, market_candle_row_form(),
      {.most = static_cast<std::uint64_t>(std::max<std::int64_t>(limit, 0))});
}

std::expected<void, cloud::CloudError> create_cloud_trading_analysis(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view instrument, std::string_view timeframe, const AnalysisFigures& figures) {
  const Json arguments = {{"p_instrument", instrument},
                          {"p_timeframe", timeframe},
                          {"p_long_pressure_pct", figures.long_pct},
                          {"p_short_pressure_pct", figures.short_pct},
                          {"p_momentum", figures.momentum},
                          {"p_confidence_pct", figures.confidence_pct}};
  MIREVAST_TRY(const auto answer,
               cloud::post_organization_function(settings, access_token, "create_trading_analysis",
                                                 arguments));
  // Run for its error alone: a bad status or a row that does not fit the form fails the call, and
  // the parsed row is not kept.
  MIREVAST_TRY(cloud::parse_created_row(answer.status, answer.body, trading_analysis_row_form()));
  return {};
}

std::expected<std::int64_t, cloud::CloudError> import_cloud_trading_candles(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view instrument, std::string_view timeframe, std::span<const CsvCandle> candles) {
  std::int64_t imported = 0;
  // 12,000 candles go out as 5,000, 5,000 and 2,000. The min keeps the last subspan inside the
  // list, since reaching past its end is undefined. With no candles the loop does not run, no
  // request is sent and the result is 0.
  for (std::size_t from = 0; from < candles.size(); from += kCandlesPerImportCall) {
    Json batch = Json::array();
    for (const CsvCandle& candle :
         candles.subspan(from, std::min(kCandlesPerImportCall, candles.size() - from))) {
      batch.push_back(candle_json(candle));
    }
    const Json arguments = {
        {"p_instrument", instrument}, {"p_timeframe", timeframe}, {"p_candles", std::move(batch)}};
    MIREVAST_TRY(const auto answer,
                 cloud::post_organization_function(settings, access_token, "import_trading_candles",
                                                   arguments));
    MIREVAST_TRY(const std::int64_t count, import_count(answer));
    // Adds what the backend reports, not the batch size, so the total can differ from the number
    // of candles sent. A failure in a later batch returns the error without the sum so far.
    imported += count;
  }
  return imported;
}

}  // namespace mirevast::trading
