#pragma once
// Whether an invoice is open, partly paid, paid or overdue. Never stored: it follows, on every
// read, from the invoice's total, its due date, the sum of its payments and today's date, so no
// flag can disagree with the payments. Pure; serves local and hosted invoices alike.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::invoicing {

enum class PaymentState { open, partially_paid, paid, overdue };

// "open", "partially_paid", "paid", "overdue".
std::string_view payment_state_text(PaymentState state);

// Paid once the payments reach a total above 0; otherwise overdue from the day after the due
// date on (dates compared as texts), else partly paid or open. `today` is "YYYY-MM-DD".
PaymentState payment_state(std::int64_t total_cents, std::int64_t paid_cents,
                           const std::optional<std::string>& due_on, std::string_view today);

struct PaymentPosition {
  std::int64_t paid_cents = 0;
  std::int64_t remaining_cents = 0;  // never below 0
  PaymentState state = PaymentState::open;

  bool operator==(const PaymentPosition&) const = default;
};

PaymentPosition payment_position(std::int64_t total_cents, std::int64_t paid_cents,
                                 const std::optional<std::string>& due_on, std::string_view today);

// A running sum of payments that stops at the 64-bit limits instead of wrapping: rows written
// before amounts were bounded can add up past them, and a sum that large is paid in any case.
std::int64_t add_payment(std::int64_t paid_cents, std::int64_t amount_cents);

// What is still to pay: total − paid, never below 0 and never wrapped.
std::int64_t open_cents(std::int64_t total_cents, std::int64_t paid_cents);

}  // namespace mirevast::invoicing
