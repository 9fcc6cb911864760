#pragma once
// A new invoice as the create commands read it from their arguments: the customer, the issue
// date, the default rate, the positions and the currency, then the time of supply and the
// buyer's structured address, which the local and the cloud invoice both carry.

#include "commands/args.hpp"
#include "domains/invoicing/new_invoice.hpp"

namespace mirevast::invoicing {

commands::Arg<NewInvoiceRequest> read_new_invoice_request(const commands::Arguments& arguments);

}  // namespace mirevast::invoicing
