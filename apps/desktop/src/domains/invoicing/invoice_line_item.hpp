#pragma once
// One line of an invoice as the front end and the agent send it: as an object
// {"description", "quantity", "unitPriceCents", "taxRateBp"?} or as an array of three or four
// values in that order.

#include <cstdint>
#include <optional>
#include <string>

#include "base/record_form.hpp"

namespace mirevast::invoicing {

struct InvoiceLineItemInput {
  std::string description;
  std::int64_t quantity = 0;
  std::int64_t unit_price_cents = 0;
  std::optional<std::int64_t> tax_rate_bp;

  bool operator==(const InvoiceLineItemInput&) const = default;
};

const base::RecordForm<InvoiceLineItemInput>& invoice_line_item_form();

}  // namespace mirevast::invoicing
