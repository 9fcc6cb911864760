#pragma once
// The customer subscriptions of the device's own table, for the account the request reads as.
// Writes first pass the local-write gate, which in the shipped build refuses them (with its
// audit row) before the account is even looked up.

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "domains/commerce/commerce_error.hpp"
#include "domains/commerce/subscriptions_store.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::commerce {

std::expected<std::vector<SubscriptionRecord>, CommerceError> list_local_subscriptions(
    runtime::AppState& state);

std::expected<SubscriptionRecord, CommerceError> create_local_subscription(
    runtime::AppState& state, const CreateSubscriptionInput& input);

std::expected<void, CommerceError> set_local_subscription_status(runtime::AppState& state,
                                                                 std::int64_t id,
                                                                 std::string_view status);

std::expected<void, CommerceError> delete_local_subscription(runtime::AppState& state,
                                                             std::int64_t id);

// Cents per month of the account's active subscriptions.
std::expected<std::int64_t, CommerceError> local_monthly_recurring_cents(runtime::AppState& state);

}  // namespace mirevast::commerce
