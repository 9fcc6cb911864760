#pragma once
// A new invoice as the create commands read it from their arguments: the customer, the issue
// date, the default rate, the positions and the currency, then the time of supply and the
// buyer's structured address, which the local and the cloud invoice both carry; and the members
// a payment on either invoice is read with alike.

#include "base/try.hpp"
#include "commands/args.hpp"
#include "domains/invoicing/new_invoice.hpp"

namespace mirevast::invoicing {

commands::Arg<NewInvoiceRequest> read_new_invoice_request(const commands::Arguments& arguments);

// The payment's date, amount, method and note; its invoice is the caller's, by its kind of id.
template <typename Payment>
commands::Arg<Payment> read_payment_details(const commands::Arguments& arguments, Payment payment) {
  MIREVAST_TRY(payment.paid_on, commands::required_text(arguments, "paidOn"));
  MIREVAST_TRY(payment.amount_cents, commands::required_int(arguments, "amountCents"));
  MIREVAST_TRY(payment.method, commands::required_text(arguments, "method"));
  MIREVAST_TRY(payment.note, commands::optional_text(arguments, "note"));
  return payment;
}

}  // namespace mirevast::invoicing
