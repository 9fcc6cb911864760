#pragma once
// Correcting the category of one booking by hand, for the page and for the agent alike. Locally
// the shipped build refuses it (the local tables are a read cache there); otherwise the booking
// must be the account's and the category its organisation's, and the choice is certain (100).
// The correction stands once written: an audit entry that cannot be written is logged, not
// reported. In the cloud account the backend function does the same for its organisation.

#include <cstdint>
#include <expected>
#include <string_view>

#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/banking/banking_cloud.hpp"
#include "domains/banking/banking_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::banking {

std::expected<void, BankingError> set_transaction_category(runtime::AppState& state,
                                                           std::int64_t transaction_id,
                                                           std::int64_t category_id);

// "set_banking_transaction_category"; the corrected row as the backend answers it. No write
// intent: a category is no money.
std::expected<BankTransactionRow, cloud::CloudError> set_cloud_transaction_category(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view transaction_id, std::string_view category_id);

}  // namespace mirevast::banking
