#include "commands/account_data_commands.hpp"

#include "account_scope.hpp"
#include "backup/account_deletion.hpp"
#include "backup/data_export.hpp"
#include "commands/data_folder_arg.hpp"
#include "db/audit_log.hpp"
#include "db/pool.hpp"
#include "state.hpp"

namespace mirevast::commands {

namespace {

constexpr int kOwner = 3;
constexpr std::string_view kUnconfirmed =
    "Das Löschen des Kontos muss ausdrücklich bestätigt werden.";

Arg<std::string> account_scope(Call& call) {
  auto state = require_state(call);
  if (!state) {
    return std::unexpected(state.error());
  }
  auto scope = session_account_scope(**state);
  if (!scope) {
    return std::unexpected(Failure(scope.error()));
  }
  return *scope;
}

Outcome export_all_data(Call& call) {
  auto scope = account_scope(call);
  if (!scope) {
    return std::unexpected(scope.error());
  }
  auto dir = app_data_folder(call);
  if (!dir) {
    return std::unexpected(dir.error());
  }
  db::Pool& pool = *call.state->pool;
  auto exported = backup::export_account_data(pool, *scope, *dir);
  if (!exported) {
    return std::unexpected(Failure(exported.error()));
  }
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(Failure(map_database_error(connection.error().message)));
  }
  auto audited = db::insert_audit_log(connection->get(), "data_exported", "account", std::nullopt,
                                      std::nullopt);
  if (!audited) {
    return std::unexpected(Failure(map_database_error(audited.error().message)));
  }
  return backup::export_result_json(*exported);
}

Outcome delete_local_account(Call& call) {
  auto confirmed = required_bool(call, "confirm");
  if (!confirmed) {
    return std::unexpected(confirmed.error());
  }
  auto keep = required_bool(call, "keepBusinessRecords");
  if (!keep) {
    return std::unexpected(keep.error());
  }
  if (!*confirmed) {
    return std::unexpected(Failure(new_command_error(std::string(kUnconfirmed))));
  }
  auto scope = account_scope(call);
  if (!scope) {
    return std::unexpected(scope.error());
  }
  auto report = backup::delete_account_data(*call.state->pool, call.state->data_dir, *scope, *keep);
  if (!report) {
    return std::unexpected(Failure(map_database_error(report.error().message)));
  }
  return backup::account_deletion_report_json(*report);
}

}  // namespace

void register_account_data_commands(CommandRegistry& registry) {
  registry.add({"export_all_data", Kind::async, kOwner, false, export_all_data});
  registry.add({"delete_local_account", Kind::async, kOwner, false, delete_local_account});
}

}  // namespace mirevast::commands
