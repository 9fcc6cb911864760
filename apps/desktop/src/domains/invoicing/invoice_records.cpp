/*
 * Moves invoices, positions and payments from database rows into plain records, and invoices and
 * payments on into JSON. The readers fetch columns by name, so queries may select with * whatever
 * the column order; the first column that fails ends the read, and its error is returned in place
 * of a half-filled record. A new invoice field has to be added to the struct, its reader, its
 * writer and kRecordMembers in the store together.
 */
#include "domains/invoicing/invoice_records.hpp"

#include "base/try.hpp"

namespace mirevast::invoicing {

// The choice between a plain and an optional getter states which columns may be NULL. The
// agent_operation_id that find_invoice_by_operation searches by has no field here, so it does not
// reach the JSON form of an invoice.
std::expected<InvoiceRecord, db::DbError> read_invoice_record_row(const db::TypedColumns& row) {
  InvoiceRecord r;
  MIREVAST_TRY(r.id, row.integer("id"));
  MIREVAST_TRY(r.organization_id, row.integer("organization_id"));
  MIREVAST_TRY(r.scope, row.text("scope"));
  MIREVAST_TRY(r.invoice_number, row.text("invoice_number"));
  MIREVAST_TRY(r.issued_on, row.text("issued_on"));
  MIREVAST_TRY(r.customer_name, row.text("customer_name"));
  MIREVAST_TRY(r.customer_address, row.text("customer_address"));
  MIREVAST_TRY(r.tax_rate_bp, row.integer("tax_rate_bp"));
  MIREVAST_TRY(r.subtotal_cents, row.integer("subtotal_cents"));
  MIREVAST_TRY(r.tax_cents, row.integer("tax_cents"));
  MIREVAST_TRY(r.total_cents, row.integer("total_cents"));
  MIREVAST_TRY(r.currency, row.text("currency"));
  MIREVAST_TRY(r.status, row.text("status"));
  MIREVAST_TRY(r.payout_id, row.optional_integer("payout_id"));
  MIREVAST_TRY(r.pdf_path, row.optional_text("pdf_path"));
  MIREVAST_TRY(r.created_at, row.text("created_at"));
  MIREVAST_TRY(r.service_date_from, row.optional_text("service_date_from"));
  MIREVAST_TRY(r.service_date_to, row.optional_text("service_date_to"));
  MIREVAST_TRY(r.due_on, row.optional_text("due_on"));
  // Kept as the stored number and not turned into a bool, as the JSON form gives out a number too.
  MIREVAST_TRY(r.small_business, row.integer("small_business"));
  MIREVAST_TRY(r.issuer_tax_number, row.optional_text("issuer_tax_number"));
  MIREVAST_TRY(r.issuer_vat_id, row.optional_text("issuer_vat_id"));
  MIREVAST_TRY(r.buyer_reference, row.optional_text("buyer_reference"));
  MIREVAST_TRY(r.customer_postal_code, row.optional_text("customer_postal_code"));
  MIREVAST_TRY(r.customer_city, row.optional_text("customer_city"));
  MIREVAST_TRY(r.customer_country_code, row.text("customer_country_code"));
  MIREVAST_TRY(r.customer_electronic_address, row.optional_text("customer_electronic_address"));
  MIREVAST_TRY(r.customer_electronic_address_scheme,
               row.optional_text("customer_electronic_address_scheme"));
  return r;
}

// The line total is taken from the row and not multiplied again: a position of 3 at 1250 comes
// back with the 3750 stored at issue.
std::expected<InvoiceItemRecord, db::DbError> read_invoice_item_row(const db::TypedColumns& row) {
  InvoiceItemRecord r;
  MIREVAST_TRY(r.id, row.integer("id"));
  MIREVAST_TRY(r.invoice_id, row.integer("invoice_id"));
  MIREVAST_TRY(r.description, row.text("description"));
  MIREVAST_TRY(r.quantity, row.integer("quantity"));
  MIREVAST_TRY(r.unit_price_cents, row.integer("unit_price_cents"));
  MIREVAST_TRY(r.line_total_cents, row.integer("line_total_cents"));
  MIREVAST_TRY(r.tax_rate_bp, row.integer("tax_rate_bp"));
  return r;
}

// Unlike the invoice reader, this one keeps the operation id; a payment stored without one reads
// as absent.
std::expected<InvoicePaymentRecord, db::DbError> read_invoice_payment_row(
    const db::TypedColumns& row) {
  InvoicePaymentRecord r;
  MIREVAST_TRY(r.id, row.integer("id"));
  MIREVAST_TRY(r.invoice_id, row.integer("invoice_id"));
  MIREVAST_TRY(r.paid_on, row.text("paid_on"));
  MIREVAST_TRY(r.amount_cents, row.integer("amount_cents"));
  MIREVAST_TRY(r.method, row.text("method"));
  MIREVAST_TRY(r.note, row.optional_text("note"));
  MIREVAST_TRY(r.bank_transaction_id, row.optional_integer("bank_transaction_id"));
  MIREVAST_TRY(r.created_at, row.text("created_at"));
  MIREVAST_TRY(r.agent_operation_id, row.optional_text("agent_operation_id"));
  return r;
}

// Assigns by key into the caller's object: members under other names stay, one under the same name
// is overwritten. list_written_invoices writes the same members directly from the row, so a member
// renamed or moved here must change in kRecordMembers too, or the two forms drift apart.
void write_invoice_record_members(Json& out, const InvoiceRecord& r) {
  out["id"] = r.id;
  out["organizationId"] = r.organization_id;
  out["scope"] = r.scope;
  out["invoiceNumber"] = r.invoice_number;
  out["issuedOn"] = r.issued_on;
  out["customerName"] = r.customer_name;
  out["customerAddress"] = r.customer_address;
  out["taxRateBp"] = r.tax_rate_bp;
  out["subtotalCents"] = r.subtotal_cents;
  out["taxCents"] = r.tax_cents;
  out["totalCents"] = r.total_cents;
  out["currency"] = r.currency;
  out["status"] = r.status;
  // The key is written even when the value is absent, so the set of members does not vary from
  // record to record.
  out["payoutId"] = or_null(r.payout_id);
  out["pdfPath"] = or_null(r.pdf_path);
  out["createdAt"] = r.created_at;
  out["serviceDateFrom"] = or_null(r.service_date_from);
  out["serviceDateTo"] = or_null(r.service_date_to);
  out["dueOn"] = or_null(r.due_on);
  out["smallBusiness"] = r.small_business;
  out["issuerTaxNumber"] = or_null(r.issuer_tax_number);
  out["issuerVatId"] = or_null(r.issuer_vat_id);
  out["buyerReference"] = or_null(r.buyer_reference);
  out["customerPostalCode"] = or_null(r.customer_postal_code);
  out["customerCity"] = or_null(r.customer_city);
  out["customerCountryCode"] = r.customer_country_code;
  out["customerElectronicAddress"] = or_null(r.customer_electronic_address);
  out["customerElectronicAddressScheme"] = or_null(r.customer_electronic_address_scheme);
}

Json invoice_record_json(const InvoiceRecord& invoice) {
  Json out = Json::object();
  write_invoice_record_members(out, invoice);
  return out;
}

// No scope appears among the members: a payment belongs to an account only through its invoice,
// which invoiceId names.
Json invoice_payment_json(const InvoicePaymentRecord& r) {
  Json out = Json::object();
  out["id"] = r.id;
  out["invoiceId"] = r.invoice_id;
  out["paidOn"] = r.paid_on;
  out["amountCents"] = r.amount_cents;
  out["method"] = r.method;
  out["note"] = or_null(r.note);
  out["bankTransactionId"] = or_null(r.bank_transaction_id);
  out["createdAt"] = r.created_at;
  out["agentOperationId"] = or_null(r.agent_operation_id);
  return out;
}

}  // namespace mirevast::invoicing
