#pragma once
// A new customer subscription as the front end describes it, for the local table and for the
// hosted one alike. Only the JSON types are checked: the values go on as they came.

#include <cstdint>
#include <optional>
#include <string>

#include "base/record_form.hpp"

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

}  // namespace mirevast::commerce
