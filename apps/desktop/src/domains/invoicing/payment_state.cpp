/*
 * Derives an invoice's payment state, and the amount left to pay, from its total, the sum paid,
 * the due date and today's date. Nothing is read or stored here, so equal inputs give equal
 * answers.
 */
#include "domains/invoicing/payment_state.hpp"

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
  // The order of the tests decides: an invoice paid in full stays paid after its due date, while
  // 4000 paid on a total of 10000 reads overdue, not partially paid, once that date is past.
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
  // A difference beyond the 64-bit range wraps like the totals do.
  const auto left = static_cast<std::int64_t>(static_cast<std::uint64_t>(total_cents) -
                                              static_cast<std::uint64_t>(paid_cents));
  return {paid_cents, left > 0 ? left : 0, payment_state(total_cents, paid_cents, due_on, today)};
}

}  // namespace mirevast::invoicing
