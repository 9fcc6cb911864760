/*
 * Refuses payout values that must not be written, each check returning at the first rule broken,
 * so a caller gets one reason at a time. The check for a new payout builds on the one for a
 * change, which keeps the shared rules in one place. Refusals of a day or a currency carry the
 * rejected text as their detail.
 */
#include "domains/payouts/payout_values.hpp"

#include "base/business_date.hpp"
#include "base/calendar_date.hpp"
#include "base/echoed_value.hpp"
#include "base/iso_codes.hpp"
#include "base/money_limits.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"

namespace mirevast::payouts {

namespace {

using ValueKind = PayoutsError::Kind;

std::unexpected<PayoutsError> refused(ValueKind kind, std::string detail = {}) {
  return std::unexpected(payouts_error(kind, std::move(detail)));
}

// `field` names the text in the refusal; `too_long` is the refusal beyond `longest`.
std::expected<void, PayoutsError> check_line(std::string_view text, std::size_t longest,
                                             ValueKind too_long, std::string_view field) {
  // Length comes before content, so a text both too long and with control characters is refused as
  // too long. Exactly `longest` passes: a description of 1000 characters is accepted, one of 1001
  // is not.
  if (base::utf8_length(text) > longest) {
    return refused(too_long);
  }
  if (!base::is_valid_utf8(text) || base::has_control_characters(text)) {
    return refused(ValueKind::text_not_one_line, std::string(field));
  }
  return {};
}

}  // namespace

std::expected<void, PayoutsError> check_payout_change(std::string_view occurred_on,
                                                      std::int64_t amount_cents,
                                                      std::string_view description) {
  // Zero is refused like a negative amount, so the limit check below only ever sees positive ones.
  if (amount_cents <= 0) {
    return refused(ValueKind::amount_not_positive);
  }
  if (!base::within_amount_limit(amount_cents)) {
    return refused(ValueKind::amount_too_large);
  }
  if (!base::parse_business_date(occurred_on)) {
    return refused(ValueKind::day_invalid, std::string(occurred_on));
  }
  return check_line(description, kMaxDescriptionCharacters, ValueKind::description_too_long,
                    "Die Beschreibung");
}

std::expected<void, PayoutsError> check_new_payout(
    std::string_view occurred_on, std::int64_t amount_cents, std::string_view currency,
    const std::optional<std::string>& customer_reference, std::string_view description) {
  MIREVAST_TRY(check_payout_change(occurred_on, amount_cents, description));
  if (!base::is_iso_currency_code(currency)) {
    return refused(ValueKind::currency_invalid, std::string(currency));
  }
  // An absent reference passes unchecked; a present one follows the same line rules as the
  // description.
  if (customer_reference) {
    MIREVAST_TRY(check_line(*customer_reference, kMaxCustomerReferenceCharacters,
                            ValueKind::reference_too_long, "Die Kundenreferenz"));
  }
  return {};
}

std::expected<void, PayoutsError> check_range_day(std::string_view day) {
  if (!base::parse_business_date(day)) {
    return refused(ValueKind::day_invalid, std::string(day));
  }
  return {};
}

}  // namespace mirevast::payouts
