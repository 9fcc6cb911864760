/*
 * Runs each operation on the device's subscription table in the same order: find the account
 * scope, check any input, take a pooled connection, call one store function. Each step returns its
 * error at once, so a failure leaves the later steps unrun. Reads look the scope up directly,
 * while writes get it from writing_scope. Errors of the account, pool and store layers pass
 * through from_result to become a CommerceError.
 */
#include "domains/commerce/local_subscriptions.hpp"

#include "base/try.hpp"
#include "db/pool.hpp"
#include "db/table_ownership.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/account/local_write_block.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::commerce {

namespace {

constexpr std::string_view kCommerceDomain = "commerce";

// The gate, then the scope: a refused write never looks the account up.
std::expected<std::string, CommerceError> writing_scope(runtime::AppState& state) {
  // A value here means the write is refused; it is moved into the error, so the caller gets what
  // the gate reported.
  if (auto blocked =
          account::block_local_business_write(state.pool, kCommerceDomain, state.runtime_mode)) {
    return std::unexpected(commerce_error(std::move(*blocked)));
  }
  return from_result(account::session_account_scope(state));
}

}  // namespace

std::expected<std::vector<SubscriptionRecord>, CommerceError> list_local_subscriptions(
    runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, from_result(account::session_account_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(load_subscriptions(connection.get(), db::kDefaultOrganizationId, scope));
}

std::expected<SubscriptionRecord, CommerceError> create_local_subscription(
    runtime::AppState& state, const CreateSubscriptionInput& input) {
  MIREVAST_TRY(const std::string scope, writing_scope(state));
  // Checked before a connection is taken, so bad input does not hold one from the pool.
  MIREVAST_TRY(check_subscription_input(input));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(insert_subscription(connection.get(), input, scope));
}

std::expected<void, CommerceError> set_local_subscription_status(runtime::AppState& state,
                                                                 std::int64_t id,
                                                                 std::string_view status) {
  MIREVAST_TRY(const std::string scope, writing_scope(state));
  // Checks the form only, not a list of known statuses. Any status other than "active" takes the
  // subscription out of the monthly sum.
  MIREVAST_TRY(check_subscription_status(status));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(update_subscription_status(connection.get(), id, status, scope));
}

std::expected<void, CommerceError> delete_local_subscription(runtime::AppState& state,
                                                             std::int64_t id) {
  MIREVAST_TRY(const std::string scope, writing_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  // The scope goes along with the id, so the id of another account's subscription deletes nothing
  // and ends as row-not-found.
  return from_result(remove_subscription(connection.get(), id, scope));
}

std::expected<std::int64_t, CommerceError> local_monthly_recurring_cents(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, from_result(account::session_account_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(const auto active, from_result(load_active_amounts(connection.get(), scope)));
  // Needs no from_result, as the sum already fails with a CommerceError.
  return sum_monthly_recurring_cents(active);
}

}  // namespace mirevast::commerce
