#pragma once
// What a payout may hold before it is written, on the device or at the hosted backend: an
// amount above zero within base::kMaxAmountCents, a real day of the business years, an ISO
// currency code, and one-line texts of bounded length. Sums over a year of payouts stay exact
// only when each of them is bounded, so the bound is kept where a payout comes in.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "domains/payouts/payouts_error.hpp"

namespace mirevast::payouts {

inline constexpr std::size_t kMaxDescriptionCharacters = 1'000;
inline constexpr std::size_t kMaxCustomerReferenceCharacters = 200;

// The values an update changes: amount first, then the day, then the description.
std::expected<void, PayoutsError> check_payout_change(std::string_view occurred_on,
                                                      std::int64_t amount_cents,
                                                      std::string_view description);

// A new payout: the change's checks, then the currency and the customer reference.
std::expected<void, PayoutsError> check_new_payout(
    std::string_view occurred_on, std::int64_t amount_cents, std::string_view currency,
    const std::optional<std::string>& customer_reference, std::string_view description);

// A day that bounds a read: a real date of the business years.
std::expected<void, PayoutsError> check_range_day(std::string_view day);

}  // namespace mirevast::payouts
