/*
 * Connects command names to the bridge's operations. A handler reads the arguments it needs from
 * the call, fetches the application state, runs one domain function and turns the answer into
 * JSON. MIREVAST_TRY leaves the handler at the first failure, so a refused argument means the
 * domain function never runs. The handlers share no state of their own;
 * register_tradingview_commands enters them in the registry, after which they are reached by name.
 */
#include "domains/tradingview/tradingview_commands.hpp"

#include <chrono>

#include "base/json_list.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/secret_args.hpp"
#include "domains/tradingview/footprint_queries.hpp"
#include "domains/tradingview/multi_timeframe_bias.hpp"
#include "domains/tradingview/relay_integration.hpp"
#include "domains/tradingview/relay_settings.hpp"
#include "domains/tradingview/relay_sync.hpp"
#include "domains/tradingview/test_event_check.hpp"
#include "domains/tradingview/tradingview_error_commands.hpp"

namespace mirevast::tradingview {

namespace {

constexpr auto kOwner = commands::Subsystem::tradingview;

// Handlers pass this value on as an argument, so a domain function is given one time for the whole
// call.
Now now() {
  return std::chrono::system_clock::now();
}

// The answer holds the secret itself, so it must not end up in a log. Connecting and rotating
// share this shape.
Json issued_json(const IssuedIntegration& issued) {
  return Json{{"integrationId", issued.integration_id},
              {"webhookUrl", issued.webhook_url},
              {"secret", issued.secret}};
}

commands::Outcome save_relay_settings_command(commands::Call& call) {
  // Out of the arguments first, so that no refusal below leaves the key behind in the call.
  MIREVAST_TRY(const auto admin_key, commands::take_optional_secret_text(call, "adminKey"));
  // A call without an admin key gets this far as well; the optional is handed to
  // save_relay_settings as it is, while a missing address is refused here.
  MIREVAST_TRY(const std::string url, commands::required_text(call, "relayBaseUrl"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(save_relay_settings(*state, url, admin_key));
  // There is nothing to report on success, so the answer is null; a failure arrives as the error
  // side of the Outcome.
  return Json(nullptr);
}

commands::Outcome get_settings_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto relay, load_relay_settings(*state));
  // The settings form decides how the record is written, so a change to that form also changes
  // what the front end receives.
  return base::record_json(settings::tradingview_relay_settings_form(), relay);
}

commands::Outcome get_status_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const TradingViewStatus status, bridge_status(*state, now()));
  // A bare JSON string, not an object.
  return Json(status_text(status));
}

commands::Outcome get_connection_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto connection, account_connection(*state));
  // Having no connection is a regular state and is answered with null, not with an error.
  return connection ? connection_json(*connection) : Json(nullptr);
}

commands::Outcome connect_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const IssuedIntegration issued, connect_relay(*state));
  return issued_json(issued);
}

commands::Outcome rotate_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const IssuedIntegration issued, rotate_relay_secret(*state));
  return issued_json(issued);
}

commands::Outcome disconnect_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(disconnect_relay(*state));
  return Json(nullptr);
}

commands::Outcome sync_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // Events that could not be read or parsed do not fail the command; they appear in the counts.
  // Errors such as a missing connection, a changed account or an unreachable relay do fail it.
  MIREVAST_TRY(const RelayPollResult result, sync_relay_events(*state));
  return relay_poll_result_json(result);
}

commands::Outcome add_stream_command(commands::Call& call) {
  // Both arguments are read before the state is asked for, so a call that lacks one is refused for
  // that reason first.
  MIREVAST_TRY(const std::string symbol, commands::required_text(call, "symbol"));
  MIREVAST_TRY(const std::string timeframe, commands::required_text(call, "timeframe"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const TradingViewStream stream, add_tradingview_stream(*state, symbol, timeframe));
  return stream_json(stream);
}

commands::Outcome list_streams_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto streams, list_stream_statuses(*state, now()));
  return json_list(streams, stream_status_json);
}

commands::Outcome list_bars_command(commands::Call& call) {
  MIREVAST_TRY(const std::string symbol, commands::required_text(call, "symbol"));
  MIREVAST_TRY(const std::string timeframe, commands::required_text(call, "timeframe"));
  // There is no default: a call without a limit is refused.
  MIREVAST_TRY(const std::int64_t limit, commands::required_int(call, "limit"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto bars, list_recent_bars(*state, symbol, timeframe, limit));
  return json_list(bars, footprint_bar_json);
}

commands::Outcome snapshot_command(commands::Call& call) {
  MIREVAST_TRY(const std::string symbol, commands::required_text(call, "symbol"));
  MIREVAST_TRY(const std::string timeframe, commands::required_text(call, "timeframe"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto snapshot, footprint_snapshot(*state, symbol, timeframe, now()));
  // The front end has to expect null here besides the object, for the case that there is no
  // snapshot to give.
  return snapshot ? footprint_snapshot_json(*snapshot) : Json(nullptr);
}

commands::Outcome bias_command(commands::Call& call) {
  // Only the symbol is asked for, since the answer spans several timeframes.
  MIREVAST_TRY(const std::string symbol, commands::required_text(call, "symbol"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto bias, multi_timeframe_bias(*state, symbol, now()));
  return bias ? timeframe_bias_json(*bias) : Json(nullptr);
}

commands::Outcome test_event_command(commands::Call& call) {
  MIREVAST_TRY(const std::string symbol, commands::required_text(call, "symbol"));
  MIREVAST_TRY(const std::string timeframe, commands::required_text(call, "timeframe"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // Not a read-only check: it runs the same sync as sync_command, so events of other symbols and
  // timeframes in the answer are stored and acknowledged too.
  MIREVAST_TRY(const TestEventResult result, verify_test_event(*state, symbol, timeframe));
  return test_event_result_json(result);
}

}  // namespace

void register_tradingview_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  // The names on the left are what the front end calls, so changing one breaks its callers, while
  // the handlers can be renamed freely. A new handler cannot be reached until it has a row here.
  const std::pair<std::string_view, commands::Handler> commands[] = {
      {"save_tradingview_relay_settings", save_relay_settings_command},
      {"get_tradingview_settings", get_settings_command},
      {"get_tradingview_status", get_status_command},
      {"get_tradingview_connection", get_connection_command},
      {"connect_tradingview", connect_command},
      {"rotate_tradingview_secret", rotate_command},
      {"disconnect_tradingview", disconnect_command},
      {"sync_tradingview_events", sync_command},
      {"add_tradingview_stream", add_stream_command},
      {"list_tradingview_streams", list_streams_command},
      {"list_footprint_bars", list_bars_command},
      {"get_footprint_snapshot", snapshot_command},
      {"get_multi_timeframe_bias", bias_command},
      {"verify_tradingview_test_event", test_event_command},
  };
  for (const auto& [name, handler] : commands) {
    // Every row gets the same kind, owner and flag; a command that needs other values must be
    // added outside this loop. The names are views of string literals, which outlive the local
    // table.
    registry.add({name, Kind::async, kOwner, false, handler});
  }
}

}  // namespace mirevast::tradingview
