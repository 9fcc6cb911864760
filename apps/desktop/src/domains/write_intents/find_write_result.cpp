/*
 * Asks the hosted backend which record a write with a given operation id left behind.
 * find_write_result checks the kind, the intent's scope and the session in that order before it
 * sends the question. hosted_write_lookup wraps it as a callback for the reconciliation, and the
 * start-up sweep passes that callback on once a local check has found pending intents worth asking
 * about.
 */
#include "domains/write_intents/find_write_result.hpp"

#include "base/try.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/write_intents/money_write_guard.hpp"
#include "domains/write_intents/write_intents_cloud.hpp"
#include "domains/write_intents/write_kind.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::write_intents {

namespace {

// Relies on the caller having checked the kind: whatever is neither payout nor invoice is looked
// up as a payment.
std::expected<std::optional<std::string>, cloud::CloudError> ask_hosted(
    const HostedAccount& account, std::string_view kind, std::string_view operation_id) {
  if (kind == "payout") {
    return find_cloud_payout_by_operation(account, operation_id);
  }
  if (kind == "invoice") {
    return find_cloud_invoice_by_operation(account, operation_id);
  }
  return find_cloud_payment_by_operation(account, operation_id);
}

// A pool or query error also answers false, so the sweep is skipped for this start and the intents
// stay pending.
bool open_outside_this_device(db::Pool& pool) {
  auto connection = pool.acquire();
  if (!connection) {
    return false;
  }
  return any_pending_outside(connection->get(), account::kLocalScope).value_or(false);
}

}  // namespace

std::expected<std::optional<std::string>, WriteIntentError> find_write_result(
    runtime::AppState& state, std::string_view kind, std::string_view operation_id) {
  MIREVAST_TRY(check_write_kind(kind));
  MIREVAST_TRY(const WriteAuthorisation authorisation, ensure_intent_scope(state, operation_id));
  MIREVAST_TRY(const std::string_view token, require_cloud_account(authorisation));
  // Held here: the account only views it.
  const std::string organization = authorisation.organization_id.value_or("");
  // The token is a view as well, so authorisation has to outlive this account.
  const HostedAccount account{authorisation.settings, token, organization};
  auto found = ask_hosted(account, kind, operation_id);
  if (!found) {
    return std::unexpected(write_intent_error(std::move(found).error()));
  }
  return std::move(*found);
}

WriteLookup hosted_write_lookup(runtime::AppState& state) {
  // Captures state by reference, so the returned callback must not outlive it.
  return [&state](const WriteIntent& intent) {
    return find_write_result(state, intent.kind, intent.id);
  };
}

ReconcileSummary sweep_signed_in_write_intents_at_start(runtime::AppState& state) {
  if (!state.pool || !open_outside_this_device(*state.pool)) {
    return {};
  }
  auto scope = account::write_intent_scope(state);
  if (!scope) {
    logging::warn("mirevast::write_intents",
                  "the open write attempts of the signed-in account were not asked about",
                  {{"error", account::describe(scope.error())}});
    return {};
  }
  // The open intents found above may belong to an account other than the current one, and the
  // local scope has nothing to ask the backend.
  if (*scope == account::kLocalScope) {
    return {};
  }
  // A reconciliation that fails as a whole is reported as an empty summary.
  return reconcile_pending_intents(*state.pool, *scope, hosted_write_lookup(state))
      .value_or(ReconcileSummary{});
}

}  // namespace mirevast::write_intents
