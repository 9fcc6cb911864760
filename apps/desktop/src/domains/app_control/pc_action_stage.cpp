#include "domains/app_control/pc_action_stage.hpp"

#include <algorithm>
#include <vector>

#include "base/try.hpp"

#include "domains/app_control/app_control_service.hpp"
#include "domains/app_control/guard/guarded_run.hpp"
#include "domains/app_control/intent/folder_words.hpp"
#include "domains/app_control/intent/message_split.hpp"
#include "domains/app_control/pc_action_results.hpp"
#include "domains/app_control/programs/app_access_store.hpp"
#include "domains/app_control/programs/released_programs.hpp"
#include "logging/logging.hpp"
#include "turn/turn_telemetry.hpp"

namespace mirevast::app_control {

namespace {

constexpr std::string_view kTarget = "mirevast::app_control::pc_action_stage";

using app_control::AppCommand;
using app_control::Request;

Request request_of(const AppCommand& command) {
  switch (command.kind) {
    case AppCommand::Kind::open:
      if (command.target) {
        return app_control::OpenPath{*command.target};
      }
      return app_control::Launch{};
    case AppCommand::Kind::web_search:
      return app_control::WebSearch{command.text};
    case AppCommand::Kind::write_file:
      return app_control::WriteFile{command.text, command.second, false};
    case AppCommand::Kind::move_file:
      return app_control::MoveFile{command.text, command.second};
    case AppCommand::Kind::delete_file:
      return app_control::DeleteFile{command.text};
    case AppCommand::Kind::type_text:
      return app_control::TypeText{command.text};
    case AppCommand::Kind::send_keys:
      return app_control::SendKeys{command.text};
    case AppCommand::Kind::click:
      break;
  }
  return app_control::Click{command.x, command.y, command.right_button};
}

bool changes_files(const AppCommand& command) {
  return command.kind == AppCommand::Kind::write_file ||
         command.kind == AppCommand::Kind::move_file ||
         command.kind == AppCommand::Kind::delete_file;
}

PcActionResult carry_out(runtime::AppState& state, const AppCommand& command,
                         std::string_view input_mode) {
  // A misheard word must never write, move or delete a file.
  if (input_mode == "voice" && changes_files(command)) {
    return {PcActionStatus::not_done, "Dateien ändere ich nur auf eine getippte Anweisung hin."};
  }
  const auto report =
      app_control::run_app_request(*state.pool, state.service<app_control::AppControlService>(),
                                   command.app_key, request_of(command));
  if (!report) {
    return {PcActionStatus::failed, app_control::user_text(report.error())};
  }
  return result_of_report(command, *report);
}

bool is_released(const std::vector<app_control::AppAccessEntry>& entries, std::string_view key) {
  return std::ranges::any_of(entries, [&](const app_control::AppAccessEntry& entry) {
    return entry.app_key == key && entry.status == app_control::AppStatus::allowed;
  });
}

std::expected<std::vector<app_control::AppAccessEntry>, db::DbError> load_programs(
    runtime::AppState& state) {
  MIREVAST_TRY(auto connection, state.pool->acquire());
  return app_control::load_app_access(connection.get(),
                                      state.service<app_control::AppControlService>().programs());
}

}  // namespace

std::optional<std::vector<app_control::AppAccessEntry>> read_program_list(
    runtime::AppState& state) {
  if (!state.pool) {
    return std::nullopt;
  }
  auto entries = load_programs(state);
  if (!entries) {
    logging::error(kTarget, "app access list unavailable — program control is off for this turn",
                   {{"error", entries.error().message}});
    return std::nullopt;
  }
  return std::move(*entries);
}

std::optional<std::string> answer_pc_actions(
    runtime::AppState& state,
    const std::optional<std::vector<app_control::AppAccessEntry>>& entries,
    std::string_view content, std::string_view input_mode) {
  if (!entries) {
    return std::nullopt;
  }
  const auto folders =
      app_control::folder_words(state.service<app_control::AppControlService>().folders());
  const app_control::CommandContext context{.entries = *entries, .folders = folders};
  std::vector<PcActionResult> results;
  for (const std::string& part : app_control::parse_app_requests(content, context)) {
    auto command = app_control::parse_app_request(part, context);
    // An opening names any listed program; one without release is answered as such, not tried.
    if (command && !is_released(*entries, command->app_key)) {
      if (auto refusal = app_control::detect_ungranted_request(part, *entries)) {
        results.push_back(result_of_refusal(*refusal));
        continue;
      }
    }
    if (command) {
      results.push_back(carry_out(state, *command, input_mode));
    } else if (auto cancelled = app_control::detect_cancelled_request(part, *entries)) {
      results.push_back(result_of_cancel(*cancelled));
    } else if (auto refusal = app_control::detect_ungranted_request(part, *entries)) {
      results.push_back(result_of_refusal(*refusal));
    }
  }
  if (results.empty()) {
    return std::nullopt;
  }
  return summarize_app_results(results);
}

turn::StageEnd pc_action_stage(const turn::StageView<turn::AnsweringMessage, turn::Reads<>,
                                                     turn::Writes<turn::ProgramsSlot>>& turn) {
  const turn::TurnMessage& message = turn.turn();
  const auto programs = read_program_list(message.state);
  turn.put<turn::ProgramsSlot>(programs ? filter_usable_apps(*programs)
                                        : std::vector<std::string>{});
  auto done = answer_pc_actions(message.state, programs, message.content, message.input_mode);
  if (!done) {
    return turn::StageEnd::go_on;
  }
  return turn.answer(
      {.text = std::move(*done), .cost_class = turn::cost_class_name(turn::CostClass::Free)});
}

}  // namespace mirevast::app_control
