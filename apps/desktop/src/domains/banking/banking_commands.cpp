#include "domains/banking/banking_commands.hpp"

#include "base/json_list.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/cloud_call.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/banking/bank_import.hpp"
#include "domains/banking/banking_cloud.hpp"
#include "domains/banking/banking_store.hpp"
#include "domains/banking/cloud_bank_import.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::banking {

namespace {

constexpr auto kOwner = commands::Subsystem::banking;

commands::Outcome import_bank_statement_command(commands::Call& call) {
  MIREVAST_TRY(const std::string path, commands::required_text(call, "sourcePath"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const BankImportSummary summary, import_bank_statement(*state, path));
  return bank_import_summary_json(summary);
}

commands::Outcome import_bank_statement_cloud_command(commands::Call& call) {
  MIREVAST_TRY(const std::string path, commands::required_text(call, "sourcePath"));
  MIREVAST_TRY(const commands::SignedInCloud cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const CloudBankImportSummary summary,
               import_bank_statement_cloud(
                   *state, {cloud.settings, cloud.session.access_token.view()}, path));
  return cloud_bank_import_summary_json(summary);
}

commands::Outcome list_bank_imports_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::string scope, account::session_account_scope(*state));
  MIREVAST_TRY(auto connection, state->pool->acquire());
  MIREVAST_TRY(const auto imports, load_bank_imports(connection.get(), scope));
  return json_list(imports, bank_import_json);
}

commands::Outcome list_transaction_categories_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(auto connection, state->pool->acquire());
  MIREVAST_TRY(const auto categories, load_transaction_categories(connection.get()));
  return json_list(categories, transaction_category_json);
}

commands::Outcome list_cloud_bank_imports_command(commands::Call& call) {
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  if (!cloud) {
    return Json(nullptr);
  }
  MIREVAST_TRY(const auto rows,
               fetch_cloud_bank_imports(cloud->settings, cloud->session.access_token.view()));
  return Json(map_bank_import_rows(rows));
}

commands::Outcome list_cloud_transaction_categories_command(commands::Call& call) {
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  if (!cloud) {
    return Json(nullptr);
  }
  MIREVAST_TRY(const auto rows, fetch_cloud_transaction_categories(
                                    cloud->settings, cloud->session.access_token.view()));
  return Json(map_transaction_category_rows(rows));
}

}  // namespace

void register_banking_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add(
      {"import_bank_statement", Kind::async, kOwner, false, import_bank_statement_command});
  registry.add({"import_bank_statement_cloud", Kind::async, kOwner, false,
                import_bank_statement_cloud_command});
  registry.add({"list_bank_imports", Kind::async, kOwner, false, list_bank_imports_command});
  registry.add({"list_transaction_categories", Kind::async, kOwner, false,
                list_transaction_categories_command});
  registry.add(
      {"list_cloud_bank_imports", Kind::async, kOwner, false, list_cloud_bank_imports_command});
  registry.add({"list_cloud_transaction_categories", Kind::async, kOwner, false,
                list_cloud_transaction_categories_command});
}

}  // namespace mirevast::banking
