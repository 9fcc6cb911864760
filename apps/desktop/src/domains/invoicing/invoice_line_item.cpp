/*
 * Ties the JSON names of one invoice line to its members.
 */
#include "domains/invoicing/invoice_line_item.hpp"

namespace mirevast::invoicing {

const base::RecordForm<InvoiceLineItemInput>& invoice_line_item_form() {
  using L = InvoiceLineItemInput;
  // Built once, on the first call. The order of the entries matters: the array form goes by
  // position, so the optional rate stays last.
  static const base::RecordForm<L> form{
      "InvoiceLineItemInput",
      {
          base::json_only_field("description", &L::description, base::TextForm{}),
          base::json_only_field("quantity", &L::quantity, base::Int64Form{}),
          base::json_only_field("unitPriceCents", &L::unit_price_cents, base::Int64Form{}),
          base::json_only_field("taxRateBp", &L::tax_rate_bp, base::OptionalInt64Form{}),
      }};
  return form;
}

}  // namespace mirevast::invoicing
