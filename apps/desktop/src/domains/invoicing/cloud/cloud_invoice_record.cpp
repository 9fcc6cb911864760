/*
 * Copies hosted rows field by field into the local record types, without requests and without
 * recomputing any amount. Three values change form on the way: the small-business flag, the
 * buyer's country code and an item's missing tax rate.
 */
#include "domains/invoicing/cloud/cloud_invoice_record.hpp"

namespace mirevast::invoicing {

// The hosted id and payout id are not carried over, so a caller that needs them must keep the row.
InvoiceRecord invoice_record_of(const InvoiceRow& row, const InvoiceBuyerRow& buyer) {
  InvoiceRecord r;
  r.invoice_number = row.invoice_number;
  r.issued_on = row.issued_on;
  r.customer_name = row.customer_name;
  r.customer_address = row.customer_address;
  r.tax_rate_bp = row.tax_rate_bp;
  r.subtotal_cents = row.subtotal_cents;
  r.tax_cents = row.tax_cents;
  r.total_cents = row.total_cents;
  r.currency = row.currency;
  r.status = row.status;
  r.pdf_path = row.pdf_path;
  r.created_at = row.created_at;
  r.service_date_from = row.service_date_from;
  r.service_date_to = row.service_date_to;
  r.due_on = row.due_on;
  // The record holds the flag as a number, 1 or 0.
  r.small_business = row.small_business ? 1 : 0;
  r.issuer_tax_number = row.issuer_tax_number;
  r.issuer_vat_id = row.issuer_vat_id;
  r.buyer_reference = row.buyer_reference;
  r.customer_postal_code = buyer.customer_postal_code;
  r.customer_city = buyer.customer_city;
  // The country code is plain text in the record, so a missing one becomes empty text; the other
  // buyer fields stay absent when they are absent.
  r.customer_country_code = buyer.customer_country_code.value_or("");
  r.customer_electronic_address = buyer.customer_electronic_address;
  r.customer_electronic_address_scheme = buyer.customer_electronic_address_scheme;
  return r;
}

std::vector<InvoiceItemRecord> invoice_item_records_of(std::span<const InvoiceItemRow> rows,
                                                       std::int64_t invoice_tax_rate_bp) {
  std::vector<InvoiceItemRecord> items;
  items.reserve(rows.size());
  for (const InvoiceItemRow& row : rows) {
    // Only an absent rate falls back to the invoice's. With 1900 on the invoice, an item without a
    // rate gets 1900, while an item with a rate of 0 keeps 0.
    items.push_back({.description = row.description,
                     .quantity = row.quantity,
                     .unit_price_cents = row.unit_price_cents,
                     .line_total_cents = row.line_total_cents,
                     .tax_rate_bp = row.tax_rate_bp.value_or(invoice_tax_rate_bp)});
  }
  return items;
}

}  // namespace mirevast::invoicing
