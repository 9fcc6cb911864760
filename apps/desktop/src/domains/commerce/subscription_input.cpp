/*
 * Describes the JSON form of a new subscription and decides whether its values may be stored. The
 * form only maps keys to fields; the bounds are applied separately by check_subscription_input,
 * which local creation calls before it inserts. The checks stop at the first refusal and change
 * nothing in the input.
 */
#include "domains/commerce/subscription_input.hpp"

#include "base/business_date.hpp"
#include "base/calendar_date.hpp"
#include "base/echoed_value.hpp"
#include "base/iso_codes.hpp"
#include "base/mailbox.hpp"
#include "base/money_limits.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"

namespace mirevast::commerce {

namespace {

using InputKind = CommerceError::Kind;

std::unexpected<CommerceError> refused(InputKind kind, std::string detail = {}) {
  return std::unexpected(commerce_error(kind, std::move(detail)));
}

std::expected<void, CommerceError> check_line(std::string_view text) {
  // The limit counts characters, not bytes, so 200 two-byte letters still pass. Refusing control
  // characters is what keeps the text to one line.
  if (base::utf8_length(text) > kMaxSubscriptionTextCharacters || !base::is_valid_utf8(text) ||
      base::has_control_characters(text)) {
    return refused(InputKind::text_invalid);
  }
  return {};
}

}  // namespace

const base::RecordForm<CreateSubscriptionInput>& create_subscription_input_form() {
  using base::json_only_field;
  using Input = CreateSubscriptionInput;
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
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

std::expected<void, CommerceError> check_subscription_input(const CreateSubscriptionInput& input) {
  MIREVAST_TRY(check_line(input.customer_name));
  // No address at all is accepted; one that is present must be a mailbox.
  if (input.customer_email && !base::is_single_mailbox(*input.customer_email)) {
    return refused(InputKind::email_invalid);
  }
  MIREVAST_TRY(check_line(input.plan_name));
  // Zero passes, so a free plan can be recorded.
  if (input.amount_cents < 0 || !base::within_amount_limit(input.amount_cents)) {
    return refused(InputKind::amount_out_of_range);
  }
  if (!base::is_iso_currency_code(input.currency)) {
    // The currency and the start day hand the refused text on as the error's detail; the other
    // refusals carry none.
    return refused(InputKind::currency_invalid, input.currency);
  }
  // Any interval is kept; only "monthly" and "yearly" count towards the monthly revenue.
  MIREVAST_TRY(check_line(input.interval));
  // The parsed date is used only for this test; the record keeps the text as it was given.
  if (!base::parse_business_date(input.started_at)) {
    return refused(InputKind::start_invalid, input.started_at);
  }
  return {};
}

std::expected<void, CommerceError> check_subscription_status(std::string_view status) {
  return check_line(status);
}

}  // namespace mirevast::commerce
