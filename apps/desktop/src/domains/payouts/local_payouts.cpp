/*
 * Carries out the local payout operations on the database. Each finds the account's scope, takes a
 * connection from the pool and hands both to the row functions of the store, whose errors become
 * PayoutsError. Writes are refused before a row is touched where local business data is blocked,
 * and a create also passes the money-write guard. An audit entry follows a write only once it has
 * succeeded, under the same scope.
 */
#include "domains/payouts/local_payouts.hpp"

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/pool.hpp"
#include "db/table_ownership.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/account/local_write_block.hpp"
#include "domains/audit/action_tiers.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/payouts/payout_values.hpp"
#include "domains/write_intents/money_write_guard.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::payouts {

namespace {

// Names payouts both to the write block and in the audit entries.
constexpr std::string_view kPayoutDomain = "payout";

// An empty result means the write may go ahead; a value is the refusal to return. The answer
// depends on the runtime mode, so the same call can pass in one build and be refused in another.
std::optional<PayoutsError> local_write_refusal(runtime::AppState& state) {
  if (auto blocked =
          account::block_local_business_write(state.pool, kPayoutDomain, state.runtime_mode)) {
    return payouts_error(std::move(*blocked));
  }
  return std::nullopt;
}

// Everything a create checks before it writes; each refusal says nothing was written.
std::expected<std::string, PayoutsError> creating_scope(
    runtime::AppState& state, const NewPayout& payout,
    std::optional<std::string_view> operation_id) {
  // Runs before the other checks because the scope is taken from the authorisation it returns.
  MIREVAST_TRY(const auto authorisation, from_result(write_intents::authorise_money_write(
                                             state, operation_id, "payout_local")));
  // The scope comes out of the authorisation rather than from require_write_scope, so that the
  // account the guard passed is the one the row is written for.
  auto scope = write_intents::require_owned_scope(authorisation);
  if (!scope) {
    return std::unexpected(refused_write(payouts_error(std::move(scope).error())));
  }
  if (auto refused = local_write_refusal(state)) {
    return std::unexpected(refused_write(std::move(*refused)));
  }
  // True means the values are good; the branch runs when the check returned an error.
  if (auto invalid = check_new_payout(payout.occurred_on, payout.amount_cents, payout.currency,
                                      payout.customer_reference, payout.description);
      !invalid) {
    return std::unexpected(refused_write(std::move(invalid).error()));
  }
  return std::move(*scope);
}

}  // namespace

// Calls the store's overload of the same name, which takes a connection, an organisation and a
// scope. The local database uses the default organisation id.
std::expected<std::string, PayoutsError> payouts_json_text(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(payouts_json_text(connection.get(), db::kDefaultOrganizationId, scope));
}

std::expected<base::ListPageText, PayoutsError> payouts_page_text(runtime::AppState& state,
                                                                  const base::ListWindow& window) {
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  sqlite3* const db = connection.get();
  base::ListPageText page;
  // Both queries run in one read transaction, so that a payout written between them cannot make
  // the total disagree with the page. The lambda returns DbError, which from_result converts once
  // outside.
  MIREVAST_TRY(from_result(db::in_read_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(page.items, payouts_json_text(db, db::kDefaultOrganizationId, scope, window));
    MIREVAST_TRY(page.total, count_payouts(db, db::kDefaultOrganizationId, scope));
    return {};
  })));
  return page;
}

std::expected<std::vector<PayoutRecord>, PayoutsError> list_payouts_in_range(
    runtime::AppState& state, std::string_view from, std::string_view to) {
  // Both days are checked before anything is read, so a malformed one is an error and not an empty
  // list.
  MIREVAST_TRY(check_range_day(from));
  MIREVAST_TRY(check_range_day(to));
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(load_payouts_in_range(connection.get(), scope, from, to));
}

// Written once per operation id. If an operation is sent twice, the first call writes the row and
// one audit entry; the second gets the same payout back with existed set and adds no entry.
std::expected<PayoutRecord, PayoutsError> create_payout(
    runtime::AppState& state, const NewPayout& payout,
    std::optional<std::string_view> operation_id) {
  // Ends the call on any refusal before a connection is taken.
  MIREVAST_TRY(const std::string scope, creating_scope(state, payout, operation_id));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(CreatedPayout created,
               from_result(create_payout_once(connection.get(), payout, operation_id, scope)));
  // An earlier create of this operation already had its turn to write the entry, so a repeat would
  // count one payout twice in the audit log.
  if (!created.existed) {
    audit::audit_committed_write(connection.get(), scope, "payout_created", kPayoutDomain,
                                 created.payout.id, std::nullopt);
  }
  return std::move(created.payout);
}

// Works without an operation id: sending the same change again sets the same day, amount and
// description and books no further payout.
std::expected<PayoutRecord, PayoutsError> update_payout(runtime::AppState& state, std::int64_t id,
                                                        std::string_view occurred_on,
                                                        std::int64_t amount_cents,
                                                        std::string_view description) {
  if (auto refused = local_write_refusal(state)) {
    return std::unexpected(std::move(*refused));
  }
  MIREVAST_TRY(check_payout_change(occurred_on, amount_cents, description));
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  auto changed =
      update_payout_row(connection.get(), id, scope, occurred_on, amount_cents, description);
  // A row missing in this scope is reported as a missing payout; other database errors keep their
  // meaning.
  if (!changed) {
    return std::unexpected(not_found_as_missing_payout(changed.error()));
  }
  // The change stands whatever happens here.
  audit::audit_committed_write(connection.get(), scope, "payout_updated", kPayoutDomain, id,
                               std::nullopt);
  return std::move(*changed);
}

// Asks in a fixed order: whether local writes are allowed, whether the deletion is confirmed, and
// only then for the scope and the row.
std::expected<void, PayoutsError> delete_payout(runtime::AppState& state, std::int64_t id,
                                                bool confirmed) {
  if (auto refused = local_write_refusal(state)) {
    return std::unexpected(std::move(*refused));
  }
  // One description serves both the refusal and the finished deletion, so that the two audit
  // entries name the same action and payout.
  const audit::Deletion deletion{kDeletePayoutAction, "payout_deleted", kPayoutDomain, id};
  {
    // The refusal needs a connection because it is written to the audit log. The block gives that
    // connection back before the scope is looked up and another one is taken, so this function
    // holds one at a time.
    MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
    MIREVAST_TRY(auto unconfirmed, from_result(audit::refuse_unconfirmed_deletion(
                                       connection.get(), deletion, confirmed)));
    // Empty when the deletion may go ahead, otherwise the text that asks for the confirmation.
    if (unconfirmed) {
      return std::unexpected(payouts_error(PayoutsError::Kind::unconfirmed, *unconfirmed));
    }
  }
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  // The scope limits the deletion to the account's own rows, so an id of another account fails
  // like one that does not exist.
  auto deleted = delete_payout_row(connection.get(), id, scope);
  if (!deleted) {
    return std::unexpected(not_found_as_missing_payout(deleted.error()));
  }
  // Written after the row is gone, so a failed deletion leaves no entry saying it happened.
  audit::audit_deletion(connection.get(), scope, deletion);
  return {};
}

}  // namespace mirevast::payouts
