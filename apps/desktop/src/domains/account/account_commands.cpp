/*
 * Answers three commands on local account data and registers them by name. Export and deletion
 * first settle the session's scope through account_scope and pass it on with the table
 * declarations held by AccountService; the status command needs no scope, since it counts rows
 * that no account owns. Each failing step hands its error straight back, so later steps run only
 * after the earlier ones succeeded.
 */
#include "domains/account/account_commands.hpp"

#include "base/try.hpp"
#include "commands/data_folder_arg.hpp"
#include "commands/with_connection.hpp"
#include "db/pool.hpp"
#include "db/table_ownership.hpp"
#include "domains/account/account_deletion.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/account/account_service.hpp"
#include "domains/account/data_export.hpp"
#include "domains/audit/audit_log.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::account {

namespace {

constexpr auto kOwner = commands::Subsystem::database;
constexpr std::string_view kUnconfirmed =
    "Das Löschen des Kontos muss ausdrücklich bestätigt werden.";

// The state is required first, so the handlers that call this use call.state afterwards without a
// check of their own.
commands::Arg<std::string> account_scope(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(std::string scope, session_account_scope(*state));
  return scope;
}

commands::Outcome export_all_data(commands::Call& call) {
  MIREVAST_TRY(const std::string scope, account_scope(call));
  MIREVAST_TRY(const std::filesystem::path dir, commands::app_data_folder(call));
  const auto& tables = call.state->service<AccountService>().tables;
  MIREVAST_TRY(const ExportResult exported,
               export_account_data(*call.state->pool, tables, scope, dir));
  // Logged only after the export has succeeded, so a failed export leaves no entry; if the entry
  // cannot be written, the command fails.
  MIREVAST_TRY(commands::with_connection(call, [&scope](sqlite3* db) {
    return audit::insert_audit_log(db, scope, "data_exported", "account", std::nullopt,
                                   std::nullopt);
  }));
  return export_result_json(exported);
}

commands::Outcome delete_local_account(commands::Call& call) {
  MIREVAST_TRY(const bool confirmed, commands::required_bool(call, "confirm"));
  MIREVAST_TRY(const bool keep, commands::required_bool(call, "keepBusinessRecords"));
  // Both flags must be present, but only a true confirm goes further; the refusal comes before the
  // account is looked up or a row touched.
  if (!confirmed) {
    return std::unexpected(commands::command_error(std::string(kUnconfirmed)));
  }
  MIREVAST_TRY(const std::string scope, account_scope(call));
  MIREVAST_TRY(const AccountDeletionReport report,
               delete_account_data(*call.state->pool, call.state->service<AccountService>().tables,
                                   call.state->data_dir, scope, keep));
  return account_deletion_report_json(report);
}

// Four sentences of the settings page, joined as it has always shown them.
constexpr std::string_view kExplanationGap = "                       ";  // 23 blanks
// The pieces also break in mid-sentence, so the gap of blanks falls between "bleiben" and
// "gespeichert" as well.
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
    // The gap goes between pieces only: four pieces get three gaps, with none at either end.
    if (!text.empty()) {
      text += kExplanationGap;
    }
    text += piece;
  }
  return text;
}

commands::Outcome unattributed_data_status(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  const auto& tables = state->service<AccountService>().tables;
  MIREVAST_TRY(const auto counts, commands::with_connection(call, [&tables](sqlite3* db) {
                 return db::count_unattributed_rows(db, tables);
               }));
  std::int64_t total = 0;
  Json kinds = Json::array();
  // Tables without such rows are absent from counts, so kinds can be empty, with a total of 0.
  for (const auto& count : counts) {
    total += count.count;
    kinds.push_back(Json{{"label", std::string(count.label)}, {"count", count.count}});
  }
  // canBeClaimed is fixed at false, in line with the explanation's last piece, which says the rows
  // cannot be taken over yet.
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
