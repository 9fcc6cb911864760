#include "domains/app_control/app_control_action_commands.hpp"

#include <limits>

#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/with_connection.hpp"
#include "domains/app_control/app_control_error_commands.hpp"
#include "domains/app_control/guard/guarded_run.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::app_control {

namespace {

constexpr auto kOwner = commands::Subsystem::app_control;

commands::Arg<std::int32_t> screen_offset(const commands::Call& call, std::string_view key) {
  MIREVAST_TRY(const std::int64_t value, commands::required_int(call, key));
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::unexpected(
        commands::Failure::text(commands::argument_refusal(key, commands::ArgFault::malformed)));
  }
  return static_cast<std::int32_t>(value);
}

// The request a command builds from its arguments after "appKey", read in the table's order.
using RequestReader = commands::Arg<Request> (*)(const commands::Call& call);

commands::Arg<Request> launch_request(const commands::Call&) {
  return Request{Launch{}};
}
commands::Arg<Request> focus_request(const commands::Call&) {
  return Request{Focus{}};
}

commands::Arg<Request> open_path_request(const commands::Call& call) {
  MIREVAST_TRY(std::string target, commands::required_text(call, "target"));
  return Request{OpenPath{std::move(target)}};
}

commands::Arg<Request> type_text_request(const commands::Call& call) {
  MIREVAST_TRY(std::string text, commands::required_text(call, "text"));
  return Request{TypeText{std::move(text)}};
}

commands::Arg<Request> send_keys_request(const commands::Call& call) {
  MIREVAST_TRY(std::string combination, commands::required_text(call, "combination"));
  return Request{SendKeys{std::move(combination)}};
}

commands::Arg<Request> click_request(const commands::Call& call) {
  MIREVAST_TRY(const std::int32_t x, screen_offset(call, "x"));
  MIREVAST_TRY(const std::int32_t y, screen_offset(call, "y"));
  MIREVAST_TRY(const bool right, commands::required_bool(call, "rightButton"));
  return Request{Click{x, y, right}};
}

commands::Arg<Request> write_file_request(const commands::Call& call) {
  MIREVAST_TRY(std::string path, commands::required_text(call, "path"));
  MIREVAST_TRY(std::string contents, commands::required_text(call, "contents"));
  MIREVAST_TRY(const bool overwrite, commands::required_bool(call, "overwrite"));
  return Request{WriteFile{std::move(path), std::move(contents), overwrite}};
}

commands::Arg<Request> move_file_request(const commands::Call& call) {
  MIREVAST_TRY(std::string from, commands::required_text(call, "from"));
  MIREVAST_TRY(std::string to, commands::required_text(call, "to"));
  return Request{MoveFile{std::move(from), std::move(to)}};
}

commands::Arg<Request> delete_file_request(const commands::Call& call) {
  MIREVAST_TRY(std::string path, commands::required_text(call, "path"));
  return Request{DeleteFile{std::move(path)}};
}

commands::Arg<Request> web_search_request(const commands::Call& call) {
  MIREVAST_TRY(std::string query, commands::required_text(call, "query"));
  return Request{WebSearch{std::move(query)}};
}

template <RequestReader read>
commands::Outcome action_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::string key, commands::required_text(call, "appKey"));
  MIREVAST_TRY(const Request request, read(call));
  MIREVAST_TRY(db::Pool* const pool, commands::database_pool(call));
  MIREVAST_TRY(const ActionReport report,
               run_app_request(*pool, state->service<AppControlService>(), key, request));
  return Json(report.detail);
}

commands::Outcome test_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::string key, commands::required_text(call, "appKey"));
  MIREVAST_TRY(db::Pool* const pool, commands::database_pool(call));
  MIREVAST_TRY(const std::string detail, test_app(*pool, state->service<AppControlService>(), key));
  return Json(detail);
}

commands::Outcome shell_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::string key, commands::required_text(call, "appKey"));
  MIREVAST_TRY(const std::string command, commands::required_text(call, "command"));
  MIREVAST_TRY(db::Pool* const pool, commands::database_pool(call));
  MIREVAST_TRY(
      const ShellOutput output,
      run_shell_request(*pool, state->service<AppControlService>(), state->data_dir, key, command));
  return shell_output_json(output);
}

}  // namespace

void register_app_control_action_commands(commands::CommandRegistry& registry) {
  const std::pair<const char*, commands::Handler> handlers[] = {
      {"app_control_launch", action_command<launch_request>},
      {"app_control_focus", action_command<focus_request>},
      {"app_control_open_path", action_command<open_path_request>},
      {"app_control_type_text", action_command<type_text_request>},
      {"app_control_send_keys", action_command<send_keys_request>},
      {"app_control_click", action_command<click_request>},
      {"app_control_write_file", action_command<write_file_request>},
      {"app_control_move_file", action_command<move_file_request>},
      {"app_control_delete_file", action_command<delete_file_request>},
      {"app_control_web_search", action_command<web_search_request>},
      {"app_control_test", test_command},
      {"app_control_run_shell", shell_command},
  };
  for (const auto& [name, handler] : handlers) {
    registry.add({name, commands::Kind::async, kOwner, false, handler});
  }
}

}  // namespace mirevast::app_control
