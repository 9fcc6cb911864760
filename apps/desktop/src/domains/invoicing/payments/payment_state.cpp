/*
 * Derives the payment state and the open amount of an invoice by pure arithmetic that stops at the
 * 64-bit limits. payment_position puts both results beside the paid sum it was given.
 */
#include "domains/invoicing/payments/payment_state.hpp"

#include <limits>

namespace mirevast::invoicing {

std::string_view payment_state_text(PaymentState state) {
  switch (state) {
    case PaymentState::open:
      return "open";
    case PaymentState::partially_paid:
      return "partially_paid";
    case PaymentState::paid:
      return "paid";
    case PaymentState::overdue:
      return "overdue";
  }
  return "open";
}

PaymentState payment_state(std::int64_t total_cents, std::int64_t paid_cents,
                           const std::optional<std::string>& due_on, std::string_view today) {
  // A total of 0 never counts as paid, whatever was booked; the due date and the paid sum then
  // decide. Without a due date an invoice cannot become overdue.
  if (total_cents > 0 && paid_cents >= total_cents) {
    return PaymentState::paid;
  }
  // Byte order, the shorter first on a common prefix: calendar order for "YYYY-MM-DD".
  if (due_on && std::string_view(*due_on) < today) {
    return PaymentState::overdue;
  }
  return paid_cents > 0 ? PaymentState::partially_paid : PaymentState::open;
}

PaymentPosition payment_position(std::int64_t total_cents, std::int64_t paid_cents,
                                 const std::optional<std::string>& due_on, std::string_view today) {
  return {paid_cents, open_cents(total_cents, paid_cents),
          payment_state(total_cents, paid_cents, due_on, today)};
}

std::int64_t add_payment(std::int64_t paid_cents, std::int64_t amount_cents) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(paid_cents, amount_cents, &sum)) {
    // A sum overflows only when both numbers have the same sign, so the sign of the amount tells
    // which limit was passed.
    return amount_cents > 0 ? std::numeric_limits<std::int64_t>::max()
                            : std::numeric_limits<std::int64_t>::min();
  }
  return sum;
}

std::int64_t open_cents(std::int64_t total_cents, std::int64_t paid_cents) {
  std::int64_t left = 0;
  if (__builtin_sub_overflow(total_cents, paid_cents, &left)) {
    // With paid below 0 the true difference lies above the largest value, so that value is
    // returned. Otherwise it lies below the smallest one, and nothing is open.
    return paid_cents < 0 ? std::numeric_limits<std::int64_t>::max() : 0;
  }
  return left > 0 ? left : 0;
}

}  // namespace mirevast::invoicing
