/*
 * Defines for each hosted record a form that ties backend column names to struct members, and
 * writes invoices, items and payments as JSON for the front end. The same form serves both
 * directions: the reads parse with its snake_case names, and the writers derive the camelCase
 * names from them. A new column therefore needs a struct member, an entry in the form and, for a
 * table read, a place in the select list.
 */
#include "domains/invoicing/cloud/invoice_rows.hpp"

namespace mirevast::invoicing {

namespace {

// The front end's name of a backend column: "unit_price_cents" → "unitPriceCents".
std::string camel_case(std::string_view column) {
  std::string name;
  bool upper = false;
  for (const char c : column) {
    if (c == '_') {
      // The underscore itself is dropped and only marks the next character; several in a row act
      // as one, and one at the end simply disappears.
      upper = true;
      continue;
    }
    // Shifts a lower-case ASCII letter to upper case: 'p' is 112, and 112 - 97 + 65 = 80 is 'P'. A
    // column name must have such a letter after each underscore, since a digit there would turn
    // into another character.
    name += upper ? static_cast<char>(c - 'a' + 'A') : c;
    upper = false;
  }
  return name;
}

// The record's members under their camelCase names, in the form's order.
template <typename Row>
Json camel_case_json(const base::RecordForm<Row>& form, const Row& row) {
  Json out = Json::object();
  for (const base::Field<Row>& field : form.fields) {
    // Absent optionals are written as well, as null, so the front end finds the same members on
    // every record.
    out[camel_case(field.json_name)] = field.json(row);
  }
  return out;
}

}  // namespace

// Parses and writes invoices. The form is a function-local static, built once on the first call,
// also with several threads, and the reference stays valid afterwards; the other forms here work
// the same way.
const base::RecordForm<InvoiceRow>& invoice_row_form() {
  using base::json_only_field;
  using Row = InvoiceRow;
  // The names must match kInvoiceColumns, since the reads select exactly those columns. Members
  // that are std::optional in the struct use an optional form, so that null remains distinct from
  // empty text.
  static const base::RecordForm<Row> form{
      "InvoiceRow",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("invoice_number", &Row::invoice_number, base::TextForm{}),
       json_only_field("issued_on", &Row::issued_on, base::TextForm{}),
       json_only_field("customer_name", &Row::customer_name, base::TextForm{}),
       json_only_field("customer_address", &Row::customer_address, base::TextForm{}),
       json_only_field("tax_rate_bp", &Row::tax_rate_bp, base::Int64Form{}),
       json_only_field("subtotal_cents", &Row::subtotal_cents, base::Int64Form{}),
       json_only_field("tax_cents", &Row::tax_cents, base::Int64Form{}),
       json_only_field("total_cents", &Row::total_cents, base::Int64Form{}),
       json_only_field("currency", &Row::currency, base::TextForm{}),
       json_only_field("status", &Row::status, base::TextForm{}),
       json_only_field("payout_id", &Row::payout_id, base::OptionalTextForm{}),
       json_only_field("pdf_path", &Row::pdf_path, base::OptionalTextForm{}),
       json_only_field("created_at", &Row::created_at, base::TextForm{}),
       json_only_field("small_business", &Row::small_business, base::DefaultFalseBoolForm{}),
       json_only_field("issuer_tax_number", &Row::issuer_tax_number, base::OptionalTextForm{}),
       json_only_field("issuer_vat_id", &Row::issuer_vat_id, base::OptionalTextForm{}),
       json_only_field("service_date_from", &Row::service_date_from, base::OptionalTextForm{}),
       json_only_field("service_date_to", &Row::service_date_to, base::OptionalTextForm{}),
       json_only_field("due_on", &Row::due_on, base::OptionalTextForm{}),
       json_only_field("buyer_reference", &Row::buyer_reference, base::OptionalTextForm{})}};
  return form;
}

const base::RecordForm<InvoiceBuyerRow>& invoice_buyer_row_form() {
  using base::json_only_field;
  using Row = InvoiceBuyerRow;
  // All five fields are optional, so an invoice without a structured address can still be read.
  static const base::RecordForm<Row> form{
      "InvoiceBuyerRow",
      {json_only_field("customer_postal_code", &Row::customer_postal_code,
                       base::OptionalTextForm{}),
       json_only_field("customer_city", &Row::customer_city, base::OptionalTextForm{}),
       json_only_field("customer_country_code", &Row::customer_country_code,
                       base::OptionalTextForm{}),
       json_only_field("customer_electronic_address", &Row::customer_electronic_address,
                       base::OptionalTextForm{}),
       json_only_field("customer_electronic_address_scheme",
                       &Row::customer_electronic_address_scheme, base::OptionalTextForm{})}};
  return form;
}

const base::RecordForm<InvoiceItemRow>& invoice_item_row_form() {
  using base::json_only_field;
  using Row = InvoiceItemRow;
  // Only the rate is optional: it must stay absent rather than become 0, because
  // invoice_item_records_of fills in the invoice's rate only for an absent one.
  static const base::RecordForm<Row> form{
      "InvoiceItemRow",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("invoice_id", &Row::invoice_id, base::TextForm{}),
       json_only_field("description", &Row::description, base::TextForm{}),
       json_only_field("quantity", &Row::quantity, base::Int64Form{}),
       json_only_field("unit_price_cents", &Row::unit_price_cents, base::Int64Form{}),
       json_only_field("line_total_cents", &Row::line_total_cents, base::Int64Form{}),
       json_only_field("tax_rate_bp", &Row::tax_rate_bp, base::OptionalInt64Form{})}};
  return form;
}

const base::RecordForm<InvoicePaymentRow>& invoice_payment_row_form() {
  using base::json_only_field;
  using Row = InvoicePaymentRow;
  // Only the note may be absent. The amount is in whole cents, like the other sums.
  static const base::RecordForm<Row> form{
      "InvoicePaymentRow",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("invoice_id", &Row::invoice_id, base::TextForm{}),
       json_only_field("paid_on", &Row::paid_on, base::TextForm{}),
       json_only_field("amount_cents", &Row::amount_cents, base::Int64Form{}),
       json_only_field("method", &Row::method, base::TextForm{}),
       json_only_field("note", &Row::note, base::OptionalTextForm{}),
       json_only_field("created_at", &Row::created_at, base::TextForm{})}};
  return form;
}

const base::RecordForm<CloudPaidTotal>& cloud_paid_total_form() {
  using base::json_only_field;
  // No select list belongs to this form; the two names have to match what the backend function
  // answers.
  static const base::RecordForm<CloudPaidTotal> form{
      "CloudPaidTotal",
      {json_only_field("invoice_id", &CloudPaidTotal::invoice_id, base::TextForm{}),
       json_only_field("paid_cents", &CloudPaidTotal::paid_cents, base::Int64Form{})}};
  return form;
}

// Takes the member names from the form, so renaming a column there also renames the member the
// front end reads.
Json invoice_row_json(const InvoiceRow& row) {
  return camel_case_json(invoice_row_form(), row);
}

// For example "line_total_cents" is written as "lineTotalCents". An item's absent rate stays null
// here and is not replaced by the invoice's.
Json invoice_item_row_json(const InvoiceItemRow& row) {
  return camel_case_json(invoice_item_row_form(), row);
}

// Writes the payment's own values only; what remains open on the invoice is not part of it.
Json invoice_payment_row_json(const InvoicePaymentRow& row) {
  return camel_case_json(invoice_payment_row_form(), row);
}

}  // namespace mirevast::invoicing
