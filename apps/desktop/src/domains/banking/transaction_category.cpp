/*
 * Changes the category of one bank booking, either in the local database or through the backend.
 * The local path first checks that local writes are allowed, then works out the account scope,
 * updates the row within that scope and records the change; a failure in any of these ends the
 * call, except in the audit entry. The cloud path touches no local state and takes its ids as
 * text, where the local one takes integers.
 */
#include "domains/banking/transaction_category.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "cloud/organization_calls.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/account/local_write_block.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/banking/banking_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::banking {

std::expected<void, BankingError> set_transaction_category(runtime::AppState& state,
                                                           std::int64_t transaction_id,
                                                           std::int64_t category_id) {
  if (auto blocked =
          account::block_local_business_write(state.pool, "banking", state.runtime_mode)) {
    return std::unexpected(banking_error(std::move(*blocked)));
  }
  MIREVAST_TRY(const std::string scope, from_result(account::session_account_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(const int changed, from_result(update_transaction_category(
                                      connection.get(), transaction_id, category_id, scope)));
  // No row matched the ids within this scope, so nothing was changed and no audit entry is
  // written.
  if (changed == 0) {
    return std::unexpected(BankingError{BankingError::Kind::booking_not_found});
  }
  // Doubled braces are fmt's escape for literal ones: category 7 gives {"newCategoryId":7}.
  audit::audit_committed_write(connection.get(), "transaction_category_corrected",
                               "bank_transaction", transaction_id,
                               fmt::format(R"({{"newCategoryId":{}}})", category_id));
  return {};
}

std::expected<BankTransactionRow, cloud::CloudError> set_cloud_transaction_category(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view transaction_id, std::string_view category_id) {
  return cloud::call_organization_function(
      settings, access_token, "set_banking_transaction_category",
      Json{{"p_category_id", category_id}, {"p_transaction_id", transaction_id}},
      bank_transaction_row_form());
}

}  // namespace mirevast::banking
