#pragma once
// A new customer subscription as the front end describes it, for the local table and for the
// hosted one alike, and what such a subscription may hold before it is written anywhere: a
// price from 0 within base::kMaxAmountCents, an ISO currency, a real start day, at most one
// mailbox, and short one-line texts (the interval among them: any is kept, the monthly revenue
// counts "monthly" and "yearly"). Without these bounds one subscription of 2^63 − 1 cents would
// make every later monthly sum fail.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/record_form.hpp"
#include "domains/commerce/commerce_error.hpp"

namespace mirevast::commerce {

struct CreateSubscriptionInput {
  std::string customer_name;
  std::optional<std::string> customer_email;
  std::string plan_name;
  std::int64_t amount_cents = 0;
  std::string currency;
  std::string interval;
  std::string started_at;
};

// camelCase keys, or an array of all seven in this order.
const base::RecordForm<CreateSubscriptionInput>& create_subscription_input_form();

// Names, plans, intervals and statuses: a line of a list, never a paragraph.
inline constexpr std::size_t kMaxSubscriptionTextCharacters = 200;

// The first value out of bounds, in the record's order.
std::expected<void, CommerceError> check_subscription_input(const CreateSubscriptionInput& input);

// A status as it is stored: a short one-line text.
std::expected<void, CommerceError> check_subscription_status(std::string_view status);

}  // namespace mirevast::commerce
