/*
 * Runs the trading commands: analysing an instrument and importing a candle file, each in a local
 * and a cloud variant. Handlers read their arguments first, then pass the gates (local write
 * permission or a signed-in session, and a valid timeframe) before touching candles, and the first
 * failing step ends the command. The local analysis reads candles, rates them, may add order flow
 * and then records the result; the cloud variants hand the work to the hosted backend. Both
 * imports share the same file reader, so they accept the same files.
 */
#include "domains/trading/trading_commands.hpp"

#include <sqlite3.h>

#include <filesystem>

#include "base/read_file.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "commands/args.hpp"
#include "commands/call_file.hpp"
#include "commands/cloud_call.hpp"
#include "commands/secret_store_arg.hpp"
#include "commands/with_connection.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/account/local_write_block.hpp"
#include "domains/settings/service_settings.hpp"
#include "domains/trading/candle_csv.hpp"
#include "domains/trading/instrument_analysis.hpp"
#include "domains/trading/market_data_settings_commands.hpp"
#include "domains/trading/market_records.hpp"
#include "domains/trading/orderflow.hpp"
#include "domains/trading/orderflow_providers.hpp"
#include "domains/trading/trading_cloud.hpp"
#include "domains/trading/trading_error_commands.hpp"
#include "logging/correlation.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"
#include "runtime/build_info.hpp"

namespace mirevast::trading {

namespace {

constexpr auto kOwner = commands::Subsystem::trading;
constexpr std::string_view kTarget = "mirevast::trading";
// A candle file beyond this is refused before it is read.
constexpr std::size_t kCandleFileLimit = 64u << 20;

// Gate for the commands that write to the local database. The runtime mode and the pool decide
// whether the write is blocked, and a block becomes the command's failure, so it has to run before
// the first write.
commands::Arg<void> allow_local_write(const commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  if (auto blocked =
          account::block_local_business_write(state->pool, "trading", state->runtime_mode)) {
    return std::unexpected(account::to_failure(*blocked));
  }
  return {};
}

// Estimated unless the user chose real order flow; then the provider is asked once, and a
// failure only changes the status and the detail.
commands::Arg<void> add_orderflow(const commands::Call& call, InstrumentAnalysis& analysis,
                                  std::string_view databento_url) {
  MIREVAST_TRY(platform::SecretStore* const store, commands::secret_store(call));
  MIREVAST_TRY(const settings::MarketDataSettings market,
               commands::with_connection(call, [&](sqlite3* db) {
                 return settings::load_market_data_settings(db, *store);
               }));
  // In any other mode the analysis stays exactly as rate_instrument made it.
  if (market.mode != settings::MarketDataMode::real) {
    return {};
  }
  // Set before the provider is built, so it is the status that remains when the settings yield no
  // provider.
  analysis.orderflow_status = OrderflowStatus::not_configured;
  if (auto provider = build_orderflow_provider(market, *store, databento_url)) {
    // The request runs after the with_connection callback above has returned, so waiting for the
    // vendor does not happen inside database work.
    apply_orderflow(analysis, provider->fetch(analysis.instrument));
  }
  return {};
}

// Gives the registry a handler that takes just the call, with the order-flow address fixed by the
// build.
commands::Outcome analyze_instrument(commands::Call& call) {
  return analyze_instrument_with(call, build_info::kDatabentoUrl);
}

}  // namespace

// The account scope is resolved before anything is logged or read, so a call without a usable
// scope ends early, and the analysis is recorded under that same scope.
commands::Outcome analyze_instrument_with(commands::Call& call, std::string_view databento_url) {
  MIREVAST_TRY(const std::string instrument, commands::required_text(call, "instrument"));
  MIREVAST_TRY(const std::string timeframe, commands::required_text(call, "timeframe"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::string scope, account::session_account_scope(*state));
  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::trading_analysis);
  // Needs a name: an unnamed temporary would be destroyed at the end of this statement, and the
  // later log lines would fall outside the flow's span.
  const logging::SpanScope in_flow(flow.span);
  logging::info(kTarget, "trading analysis started",
                {{"correlation_id", flow.id.to_string()},
                 {"instrument", instrument},
                 {"timeframe", timeframe}});
  MIREVAST_TRY(allow_local_write(call));
  MIREVAST_TRY(validate_timeframe(timeframe));
  MIREVAST_TRY(const auto candles, commands::with_connection(call, [&](sqlite3* db) {
                 return latest_market_candles(db, instrument, timeframe, kAnalysedCandles);
               }));
  // Fails when the candles cannot be rated; the order-flow vendor is then not asked and nothing is
  // recorded.
  MIREVAST_TRY(InstrumentAnalysis analysis, rate_instrument(instrument, timeframe, candles));
  MIREVAST_TRY(add_orderflow(call, analysis, databento_url));
  // A second, separate use of the connection. The figures are taken after add_orderflow has run,
  // so what is recorded matches the analysis that is returned.
  MIREVAST_TRY(commands::with_connection(call, [&](sqlite3* db) {
    return record_trading_analysis(db, scope, instrument, timeframe, analysis_figures(analysis));
  }));
  return instrument_analysis_json(analysis);
}

namespace {

// Reads the whole file into memory, up to kCandleFileLimit, which is 64 MiB. A read failure keeps
// the system's message and error number, as in "(os error 2)".
std::expected<std::string, TradingError> read_candle_file(const std::filesystem::path& path) {
  auto bytes = base::read_whole_file(path, kCandleFileLimit);
  if (!bytes) {
    return std::unexpected(TradingError{
        TradingError::Kind::file_unreadable,
        bytes.error().message() + " (os error " + std::to_string(bytes.error().value()) + ")"});
  }
  // Refused here as an unreadable file, so the CSV reader is handed valid UTF-8 only.
  if (!base::is_valid_utf8(*bytes)) {
    return std::unexpected(
        TradingError{TradingError::Kind::file_unreadable, "stream did not contain valid UTF-8"});
  }
  // Moved because returning the dereferenced value would copy the whole file's text.
  return std::move(*bytes);
}

// Separates three outcomes for the user: the file cannot be read, its content is refused, or it
// parses but holds no candle.
std::expected<std::vector<CsvCandle>, TradingError> read_candles(
    const std::filesystem::path& path) {
  MIREVAST_TRY(const std::string text, read_candle_file(path));
  auto candles = read_candle_csv(text);
  if (!candles) {
    return std::unexpected(TradingError{TradingError::Kind::csv_refused, candles.error()});
  }
  // Because of this check, both imports receive at least one candle.
  if (candles->empty()) {
    return std::unexpected(TradingError{TradingError::Kind::empty_file, {}});
  }
  return std::move(*candles);
}

commands::Outcome import_market_data_csv(commands::Call& call) {
  MIREVAST_TRY(const std::string instrument, commands::required_text(call, "instrument"));
  MIREVAST_TRY(const std::string timeframe, commands::required_text(call, "timeframe"));
  MIREVAST_TRY(const commands::CallFile source, commands::source_file(call, "sourcePath"));
  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::trading_analysis);
  const logging::SpanScope in_flow(flow.span);
  logging::info(kTarget, "market data import started",
                {{"correlation_id", flow.id.to_string()}, {"instrument", instrument}});
  // Comes before the file is opened, so a blocked account does not wait for a large file to be
  // read.
  MIREVAST_TRY(allow_local_write(call));
  MIREVAST_TRY(validate_timeframe(timeframe));
  MIREVAST_TRY(const auto candles, read_candles(source.path()));
  MIREVAST_TRY(commands::with_connection(
      call, [&](sqlite3* db) { return store_market_candles(db, instrument, timeframe, candles); }));
  // Counts the candles read from the file, not the rows the store changed.
  return Json{{"candlesImported", static_cast<std::int64_t>(candles.size())}};
}

// Always an estimate from the account's cloud candles; nothing local is read or written.
commands::Outcome analyze_instrument_cloud(commands::Call& call) {
  MIREVAST_TRY(const std::string instrument, commands::required_text(call, "instrument"));
  MIREVAST_TRY(const std::string timeframe, commands::required_text(call, "timeframe"));
  // Checked ahead of the session so that a wrong timeframe is reported first;
  // analyze_cloud_instrument checks it again for its other callers.
  MIREVAST_TRY(validate_timeframe(timeframe));
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(const InstrumentAnalysis analysis,
               analyze_cloud_instrument(cloud.settings, cloud.session.access_token.view(),
                                        instrument, timeframe));
  return instrument_analysis_json(analysis);
}

commands::Outcome import_market_data_csv_cloud(commands::Call& call) {
  MIREVAST_TRY(const std::string instrument, commands::required_text(call, "instrument"));
  MIREVAST_TRY(const std::string timeframe, commands::required_text(call, "timeframe"));
  MIREVAST_TRY(const commands::CallFile source, commands::source_file(call, "sourcePath"));
  MIREVAST_TRY(validate_timeframe(timeframe));
  // The session is needed before the file is read, so a signed-out user hears about the sign-in
  // and not about the file.
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(const auto candles, read_candles(source.path()));
  MIREVAST_TRY(const std::int64_t imported,
               import_cloud_trading_candles(cloud.settings, cloud.session.access_token.view(),
                                            instrument, timeframe, candles));
  // This is the sum reported by the backend, unlike the local import, which returns the file's own
  // candle count.
  return Json{{"candlesImported", imported}};
}

}  // namespace

void register_trading_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  // Answers from orderflow_providers_json alone, without looking at the call, and is the one
  // command registered here as sync and under the core subsystem.
  registry.add({"list_orderflow_providers", Kind::sync, commands::Subsystem::core, false,
                [](commands::Call&) -> commands::Outcome { return orderflow_providers_json(); }});
  registry.add({"analyze_instrument", Kind::async, kOwner, false, analyze_instrument});
  registry.add({"import_market_data_csv", Kind::async, kOwner, false, import_market_data_csv});
  registry.add({"analyze_instrument_cloud", Kind::async, kOwner, false, analyze_instrument_cloud});
  registry.add(
      {"import_market_data_csv_cloud", Kind::async, kOwner, false, import_market_data_csv_cloud});
  // Registers the market data settings commands too, so one call from outside covers them.
  register_market_data_settings_commands(registry);
}

}  // namespace mirevast::trading
