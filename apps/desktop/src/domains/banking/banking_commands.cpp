/*
 * Connects the banking functions to the application's command registry. A handler reads its
 * arguments, obtains the app state or the signed-in cloud, calls the banking code and turns the
 * result into JSON; the first step that fails ends it with that error. Local and cloud commands
 * come in pairs, the local ones working on the database and the cloud ones on the hosted backend.
 * Cloud reads answer null when no signed-in cloud is available, whereas cloud writes fail.
 * register_banking_commands binds the handlers to their names.
 */
#include "domains/banking/banking_commands.hpp"

#include "base/json_list.hpp"
#include "base/json_text.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/call_file.hpp"
#include "commands/cloud_call.hpp"
#include "commands/list_window_arg.hpp"
#include "db/pool.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/banking/bank_import.hpp"
#include "domains/banking/banking_cloud.hpp"
#include "domains/banking/banking_error_commands.hpp"
#include "domains/banking/banking_store.hpp"
#include "domains/banking/cashflow.hpp"
#include "domains/banking/cloud_bank_import.hpp"
#include "domains/banking/import_progress.hpp"
#include "domains/banking/transaction_category.hpp"
#include "domains/banking/unfinished_cloud_imports.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::banking {

namespace {

constexpr auto kOwner = commands::Subsystem::banking;

commands::Outcome import_bank_statement_command(commands::Call& call) {
  // Held in a local until the command returns, which covers the whole import that reads from its
  // path.
  MIREVAST_TRY(const commands::CallFile source, commands::source_file(call, "sourcePath"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const BankImportSummary summary, import_bank_statement(*state, source.path()));
  return bank_import_summary_json(summary);
}

commands::Outcome import_bank_statement_cloud_command(commands::Call& call) {
  MIREVAST_TRY(const commands::CallFile source, commands::source_file(call, "sourcePath"));
  // An import needs an account to write to, so a missing sign-in is an error here and not a null
  // answer.
  MIREVAST_TRY(const commands::SignedInCloud cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The token is passed as a view into `cloud`, which therefore has to outlive the call.
  MIREVAST_TRY(const CloudBankImportSummary summary,
               import_bank_statement_cloud(
                   *state, {cloud.settings, cloud.session.access_token.view()}, source.path()));
  return cloud_bank_import_summary_json(summary);
}

commands::Outcome list_bank_imports_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The list is limited to the session's account, so the scope is settled before a connection is
  // taken.
  MIREVAST_TRY(const std::string scope, account::session_account_scope(*state));
  MIREVAST_TRY(auto connection, state->pool->acquire());
  MIREVAST_TRY(const auto imports, load_bank_imports(connection.get(), scope));
  return json_list(imports, bank_import_json);
}

// The imports running now, for a page opened while they run.
commands::Outcome list_running_bank_imports_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // Answered from the app state alone, without a connection or an account scope.
  return running_imports_json(*state);
}

// The bounds as the call gave them; date_range checks only that both can be read, and a handler
// that limits the length calls check_range_days itself.
struct DateRange {
  std::string from;
  std::string to;
};

commands::Arg<DateRange> date_range(const commands::Call& call) {
  MIREVAST_TRY(std::string from, commands::required_text(call, "from"));
  MIREVAST_TRY(std::string to, commands::required_text(call, "to"));
  return DateRange{std::move(from), std::move(to)};
}

commands::Outcome list_bank_transactions_in_range_command(commands::Call& call) {
  MIREVAST_TRY(const DateRange range, date_range(call));
  // Done before the state and a connection are fetched, so a refused range never reaches the
  // database.
  MIREVAST_TRY(check_range_days(range.from, range.to));
  MIREVAST_TRY(const auto window, commands::optional_list_window(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::string scope, account::session_account_scope(*state));
  MIREVAST_TRY(auto connection, state->pool->acquire());
  // The caller chooses the form of the answer: with a window it gets one page built together with
  // the range's total, without one the bare array of the whole range.
  if (window) {
    MIREVAST_TRY(
        const base::ListPageText page,
        bank_transactions_page_text(connection.get(), scope, range.from, range.to, *window));
    return base::prewritten_json(base::page_answer_text(page, *window));
  }
  MIREVAST_TRY(const std::string transactions,
               bank_transactions_json_text(connection.get(), scope, range.from, range.to));
  // The text is already a complete JSON array, so it is passed on as it stands and no Json value
  // is built for each booking.
  return base::prewritten_json(transactions);
}

commands::Outcome set_transaction_category_command(commands::Call& call) {
  // Local ids are integers; the cloud counterpart below takes both ids as text.
  MIREVAST_TRY(const std::int64_t transaction_id, commands::required_int(call, "transactionId"));
  MIREVAST_TRY(const std::int64_t category_id, commands::required_int(call, "categoryId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(set_transaction_category(*state, transaction_id, category_id));
  // Success carries no data, so the answer is null; the cloud counterpart answers the changed
  // booking.
  return Json(nullptr);
}

commands::Outcome cashflow_summary_command(commands::Call& call) {
  MIREVAST_TRY(const DateRange range, date_range(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // scale_readiness_command works from this same summary, so for one range both commands rest on
  // the same figures and differ only in how they are rendered.
  MIREVAST_TRY(const CashflowSummary summary, local_cashflow_summary(*state, range.from, range.to));
  return cashflow_summary_json(summary);
}

commands::Outcome scale_readiness_command(commands::Call& call) {
  MIREVAST_TRY(const DateRange range, date_range(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const CashflowSummary summary, local_cashflow_summary(*state, range.from, range.to));
  return scale_readiness_json(summary);
}

commands::Outcome list_transaction_categories_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(auto connection, state->pool->acquire());
  // Takes no account scope, unlike the imports and bookings: the categories are loaded by
  // connection alone.
  MIREVAST_TRY(const auto categories, load_transaction_categories(connection.get()));
  return json_list(categories, transaction_category_json);
}

commands::Outcome list_cloud_bank_imports_command(commands::Call& call) {
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  // Null and an empty list mean different things: null is no signed-in cloud, an empty list is an
  // organisation without imports.
  if (!cloud) {
    return Json(nullptr);
  }
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The state is needed besides the cloud access, which the other cloud lists here do without.
  MIREVAST_TRY(
      const auto listed,
      list_cloud_bank_imports(*state, {cloud->settings, cloud->session.access_token.view()}));
  return Json(listed);
}

commands::Outcome list_cloud_bank_transactions_in_range_command(commands::Call& call) {
  MIREVAST_TRY(const DateRange range, date_range(call));
  // Arguments are checked before the sign-in, so a bad range is an error even while the cloud is
  // off.
  MIREVAST_TRY(check_range_days(range.from, range.to));
  MIREVAST_TRY(const auto window, commands::optional_list_window(call));
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  if (!cloud) {
    return Json(nullptr);
  }
  // A view into the session held by `cloud`; it stays valid for both reads below.
  const std::string_view token = cloud->session.access_token.view();
  // The same two forms of answer as the local list, so a caller can treat both sources alike: a
  // page with a window, the bare array without.
  if (window) {
    MIREVAST_TRY(const base::ListPageText page,
                 fetch_cloud_bank_transactions_window(cloud->settings, token, range.from, range.to,
                                                      *window));
    return base::prewritten_json(base::page_answer_text(page, *window));
  }
  MIREVAST_TRY(const auto rows, fetch_cloud_bank_transactions_in_range(cloud->settings, token,
                                                                       range.from, range.to));
  return base::prewritten_json(cloud_bank_transactions_json_text(rows));
}

commands::Outcome set_cloud_transaction_category_command(commands::Call& call) {
  MIREVAST_TRY(const std::string transaction_id, commands::required_text(call, "transactionId"));
  MIREVAST_TRY(const std::string category_id, commands::required_text(call, "categoryId"));
  MIREVAST_TRY(const commands::SignedInCloud cloud, commands::signed_in_cloud(call));
  // The row comes back from the backend after the change and is sent on as a single record with
  // the same keys as in the list.
  MIREVAST_TRY(const BankTransactionRow row,
               set_cloud_transaction_category(cloud.settings, cloud.session.access_token.view(),
                                              transaction_id, category_id));
  return cloud_bank_transaction_json(row);
}

// Null while the cloud is off or nobody is signed in, as the lists.
commands::Arg<std::optional<CashflowSummary>> cloud_range_cashflow(const commands::Call& call) {
  // Read before the sign-in, so a missing "from" or "to" is reported even when the answer would
  // have been null.
  MIREVAST_TRY(const DateRange range, date_range(call));
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  if (!cloud) {
    return std::nullopt;
  }
  // Unlike nullopt above, a failure here is returned as an error, so an unreachable backend is not
  // mistaken for being signed out.
  MIREVAST_TRY(CashflowSummary summary,
               cloud_cashflow_summary(cloud->settings, cloud->session.access_token.view(),
                                      range.from, range.to));
  return summary;
}

commands::Outcome cloud_cashflow_summary_command(commands::Call& call) {
  MIREVAST_TRY(const auto summary, cloud_range_cashflow(call));
  // Both branches must have one type for the conditional, hence the explicit Json null.
  return summary ? cashflow_summary_json(*summary) : Json(nullptr);
}

commands::Outcome cloud_scale_readiness_command(commands::Call& call) {
  MIREVAST_TRY(const auto summary, cloud_range_cashflow(call));
  // Shares cloud_range_cashflow with the command above, so the two agree on when the answer is
  // null.
  return summary ? scale_readiness_json(*summary) : Json(nullptr);
}

commands::Outcome list_cloud_transaction_categories_command(commands::Call& call) {
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  if (!cloud) {
    return Json(nullptr);
  }
  MIREVAST_TRY(const auto rows, fetch_cloud_transaction_categories(
                                    cloud->settings, cloud->session.access_token.view()));
  // The backend's snake_case columns become the camelCase keys here; the order by name is kept.
  return Json(map_transaction_category_rows(rows));
}

}  // namespace

// Each entry ties a command name to its handler. The names are what callers use, so renaming one
// breaks them even though this code still compiles.
void register_banking_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add(
      {"import_bank_statement", Kind::async, kOwner, false, import_bank_statement_command});
  registry.add({"import_bank_statement_cloud", Kind::async, kOwner, false,
                import_bank_statement_cloud_command});
  registry.add({"list_bank_imports", Kind::async, kOwner, false, list_bank_imports_command});
  // The one synchronous command here: it reads the running imports from the app state, while the
  // others use the database, files or the network.
  registry.add(
      {"list_running_bank_imports", Kind::sync, kOwner, false, list_running_bank_imports_command});
  registry.add({"list_bank_transactions_in_range", Kind::async, kOwner, false,
                list_bank_transactions_in_range_command});
  registry.add({"list_transaction_categories", Kind::async, kOwner, false,
                list_transaction_categories_command});
  registry.add(
      {"set_transaction_category", Kind::async, kOwner, false, set_transaction_category_command});
  registry.add({"cashflow_summary", Kind::async, kOwner, false, cashflow_summary_command});
  registry.add({"scale_readiness", Kind::async, kOwner, false, scale_readiness_command});
  registry.add(
      {"list_cloud_bank_imports", Kind::async, kOwner, false, list_cloud_bank_imports_command});
  registry.add({"list_cloud_bank_transactions_in_range", Kind::async, kOwner, false,
                list_cloud_bank_transactions_in_range_command});
  registry.add({"list_cloud_transaction_categories", Kind::async, kOwner, false,
                list_cloud_transaction_categories_command});
  registry.add({"set_cloud_transaction_category", Kind::async, kOwner, false,
                set_cloud_transaction_category_command});
  registry.add(
      {"cloud_cashflow_summary", Kind::async, kOwner, false, cloud_cashflow_summary_command});
  registry.add(
      {"cloud_scale_readiness", Kind::async, kOwner, false, cloud_scale_readiness_command});
}

}  // namespace mirevast::banking
