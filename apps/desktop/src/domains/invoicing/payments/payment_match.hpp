#pragma once
// A payment booked under an operation id is that operation's one payment: repeating the
// operation with the same values answers it, with any other value it is refused, since a
// changed payment is a correction the user makes by removing the stored one and booking anew.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "domains/invoicing/invoice_records.hpp"
#include "domains/invoicing/invoicing_error.hpp"

namespace mirevast::invoicing {

// The payment asked for; texts as given.
struct NewInvoicePayment {
  std::int64_t invoice_id = 0;
  std::string paid_on;
  std::int64_t amount_cents = 0;
  std::string method;
  std::optional<std::string> note;  // an empty note is a note
};

struct RecordedPayment {
  InvoicePaymentRecord payment;
  bool reused = false;  // an earlier attempt of the operation had stored it
};

// The stored payment, reused, when invoice, date, amount, method and note are equal byte for
// byte (two absent notes are equal, an absent and an empty one are not); else payment_mismatch
// naming the stored amount and date. The bank transaction and the booking time take no part.
std::expected<RecordedPayment, InvoicingError> match_existing_payment(
    const InvoicePaymentRecord& stored, const NewInvoicePayment& requested,
    std::string_view operation_id);

}  // namespace mirevast::invoicing
