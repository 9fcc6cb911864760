#include "domains/commerce/subscription_input.hpp"

namespace mirevast::commerce {

const base::RecordForm<CreateSubscriptionInput>& create_subscription_input_form() {
  using base::json_only_field;
  using Input = CreateSubscriptionInput;
  static const base::RecordForm<Input> form{
      "CreateSubscriptionInput",
      {json_only_field("customerName", &Input::customer_name, base::TextForm{}),
       json_only_field("customerEmail", &Input::customer_email, base::OptionalTextForm{}),
       json_only_field("planName", &Input::plan_name, base::TextForm{}),
       json_only_field("amountCents", &Input::amount_cents, base::Int64Form{}),
       json_only_field("currency", &Input::currency, base::TextForm{}),
       json_only_field("interval", &Input::interval, base::TextForm{}),
       json_only_field("startedAt", &Input::started_at, base::TextForm{})},
      true};
  return form;
}

}  // namespace mirevast::commerce
