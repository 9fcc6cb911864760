#include "domains/account/account_commands.hpp"

#include "commands/data_folder_arg.hpp"
#include "db/pool.hpp"
#include "db/table_ownership.hpp"
#include "domains/account/account_deletion.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/account/data_export.hpp"
#include "domains/audit/audit_log.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::account {

namespace {

constexpr auto kOwner = commands::Subsystem::database;
constexpr std::string_view kUnconfirmed =
    "Das Löschen des Kontos muss ausdrücklich bestätigt werden.";

commands::Arg<std::string> account_scope(commands::Call& call) {
  auto state = commands::require_state(call);
  if (!state) {
    return std::unexpected(state.error());
  }
  auto scope = session_account_scope(**state);
  if (!scope) {
    return std::unexpected(commands::Failure(scope.error()));
  }
  return *scope;
}

commands::Outcome export_all_data(commands::Call& call) {
  auto scope = account_scope(call);
  if (!scope) {
    return std::unexpected(scope.error());
  }
  auto dir = commands::app_data_folder(call);
  if (!dir) {
    return std::unexpected(dir.error());
  }
  db::Pool& pool = *call.state->pool;
  auto exported = account::export_account_data(pool, *scope, *dir);
  if (!exported) {
    return std::unexpected(commands::Failure(exported.error()));
  }
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(
        commands::Failure(commands::map_database_error(connection.error().message)));
  }
  auto audited = audit::insert_audit_log(connection->get(), "data_exported", "account",
                                         std::nullopt, std::nullopt);
  if (!audited) {
    return std::unexpected(
        commands::Failure(commands::map_database_error(audited.error().message)));
  }
  return account::export_result_json(*exported);
}

commands::Outcome delete_local_account(commands::Call& call) {
  auto confirmed = commands::required_bool(call, "confirm");
  if (!confirmed) {
    return std::unexpected(confirmed.error());
  }
  auto keep = commands::required_bool(call, "keepBusinessRecords");
  if (!keep) {
    return std::unexpected(keep.error());
  }
  if (!*confirmed) {
    return std::unexpected(
        commands::Failure(commands::new_command_error(std::string(kUnconfirmed))));
  }
  auto scope = account_scope(call);
  if (!scope) {
    return std::unexpected(scope.error());
  }
  auto report =
      account::delete_account_data(*call.state->pool, call.state->data_dir, *scope, *keep);
  if (!report) {
    return std::unexpected(commands::Failure(commands::map_database_error(report.error().message)));
  }
  return account::account_deletion_report_json(*report);
}

// Four sentences of the settings page, joined as it has always shown them.
constexpr std::string_view kExplanationGap = "                       ";  // 23 blanks
constexpr std::string_view kExplanationPieces[] = {
    "Diese Einträge stammen aus der Zeit, bevor Mirevast festhielt, welchem Konto ein Eintrag "
    "gehört.",
    "Auf diesem Gerät waren mehrere Konten möglich, deshalb gehören sie vorerst niemandem: Sie "
    "bleiben",
    "gespeichert, werden aber keinem Konto angezeigt, exportiert oder gelöscht. Eine Übernahme "
    "ist noch",
    "nicht möglich, weil sich für diese Einträge nicht technisch belegen lässt, wem sie gehören.",
};

std::string explanation() {
  std::string text;
  for (std::string_view piece : kExplanationPieces) {
    if (!text.empty()) {
      text += kExplanationGap;
    }
    text += piece;
  }
  return text;
}

commands::Outcome unattributed_data_status(commands::Call& call) {
  auto state = commands::require_state(call);
  if (!state) {
    return std::unexpected(state.error());
  }
  auto connection = (*state)->pool->acquire();
  if (!connection) {
    return std::unexpected(
        commands::Failure(commands::map_database_error(connection.error().message)));
  }
  auto counts = db::count_unattributed_rows(connection->get());
  if (!counts) {
    return std::unexpected(commands::Failure(commands::map_database_error(counts.error().message)));
  }
  std::int64_t total = 0;
  Json kinds = Json::array();
  for (const auto& count : *counts) {
    total += count.count;
    kinds.push_back(Json{{"label", std::string(count.label)}, {"count", count.count}});
  }
  return Json{{"total", total},
              {"kinds", std::move(kinds)},
              {"canBeClaimed", false},
              {"explanation", explanation()}};
}

}  // namespace

void register_account_commands(commands::CommandRegistry& registry) {
  registry.add({"export_all_data", commands::Kind::async, kOwner, false, export_all_data});
  registry.add(
      {"delete_local_account", commands::Kind::async, kOwner, false, delete_local_account});
  registry.add(
      {"unattributed_data_status", commands::Kind::async, kOwner, false, unattributed_data_status});
}

}  // namespace mirevast::account
