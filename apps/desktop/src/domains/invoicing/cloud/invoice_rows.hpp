#pragma once
// The hosted invoice records as the commerce tables hold them: an invoice of
// "commerce_invoices", its lines of "commerce_invoice_items", its payments of
// "commerce_invoice_payments", and the paid sum per invoice that "commerce_invoice_paid_totals"
// answers. Plain values, read from the backend's snake_case rows and written for the front end
// in camelCase with every member present; nothing is checked or recomputed on the way.

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "base/record_form.hpp"

namespace mirevast::invoicing {

struct InvoiceRow {
  std::string id;
  std::string invoice_number;
  std::string issued_on;
  std::string customer_name;
  std::string customer_address;
  std::int64_t tax_rate_bp = 0;
  std::int64_t subtotal_cents = 0;
  std::int64_t tax_cents = 0;
  std::int64_t total_cents = 0;
  std::string currency;
  std::string status;
  std::optional<std::string> payout_id;
  std::optional<std::string> pdf_path;
  std::string created_at;
  bool small_business = false;
  std::optional<std::string> issuer_tax_number;
  std::optional<std::string> issuer_vat_id;
  std::optional<std::string> service_date_from;
  std::optional<std::string> service_date_to;
  std::optional<std::string> due_on;
  std::optional<std::string> buyer_reference;
};

// The buyer's structured address of a hosted invoice, which the backend keeps beside the row
// and an XRechnung needs.
struct InvoiceBuyerRow {
  std::optional<std::string> customer_postal_code;
  std::optional<std::string> customer_city;
  std::optional<std::string> customer_country_code;
  std::optional<std::string> customer_electronic_address;
  std::optional<std::string> customer_electronic_address_scheme;
};

struct InvoiceItemRow {
  std::string id;
  std::string invoice_id;
  std::string description;
  std::int64_t quantity = 0;
  std::int64_t unit_price_cents = 0;
  std::int64_t line_total_cents = 0;
  std::optional<std::int64_t> tax_rate_bp;  // none: the invoice's rate applies
};

struct InvoicePaymentRow {
  std::string id;
  std::string invoice_id;
  std::string paid_on;
  std::int64_t amount_cents = 0;
  std::string method;
  std::optional<std::string> note;
  std::string created_at;
};

struct CloudPaidTotal {
  std::string invoice_id;
  std::int64_t paid_cents = 0;
};

// The select lists of the reads, the columns in the records' order.
inline constexpr std::string_view kInvoiceColumns =
    "id,invoice_number,issued_on,customer_name,customer_address,tax_rate_bp,subtotal_cents,"
    "tax_cents,total_cents,currency,status,payout_id,pdf_path,created_at,small_business,"
    "issuer_tax_number,issuer_vat_id,service_date_from,service_date_to,due_on,buyer_reference";
inline constexpr std::string_view kInvoiceBuyerColumns =
    "customer_postal_code,customer_city,customer_country_code,customer_electronic_address,"
    "customer_electronic_address_scheme";
inline constexpr std::string_view kInvoiceItemColumns =
    "id,invoice_id,description,quantity,unit_price_cents,line_total_cents,tax_rate_bp";
inline constexpr std::string_view kInvoicePaymentColumns =
    "id,invoice_id,paid_on,amount_cents,method,note,created_at";

const base::RecordForm<InvoiceRow>& invoice_row_form();
const base::RecordForm<InvoiceBuyerRow>& invoice_buyer_row_form();
const base::RecordForm<InvoiceItemRow>& invoice_item_row_form();
const base::RecordForm<InvoicePaymentRow>& invoice_payment_row_form();
const base::RecordForm<CloudPaidTotal>& cloud_paid_total_form();

// The 21 members "id" … "buyerReference"; absent values null, smallBusiness a boolean.
Json invoice_row_json(const InvoiceRow& row);
// "id", "invoiceId", "description", "quantity", "unitPriceCents", "lineTotalCents",
// "taxRateBp" (null without a rate of its own).
Json invoice_item_row_json(const InvoiceItemRow& row);
// "id", "invoiceId", "paidOn", "amountCents", "method", "note", "createdAt".
Json invoice_payment_row_json(const InvoicePaymentRow& row);

}  // namespace mirevast::invoicing
