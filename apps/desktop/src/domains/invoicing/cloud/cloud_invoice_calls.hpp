#pragma once
// The commerce database functions that change the signed-in account's hosted invoices:
// creating an invoice with its items (the backend numbers it from the prefix sent), recording
// the path of its PDF, and booking or removing a payment. Each names the organisation as
// "org_id" and its other parameters with "p_"; the items inside are camelCase. An operation id
// travels with the write, so the backend can recognise a retry.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/invoicing/cloud/invoice_rows.hpp"

namespace mirevast::invoicing {

struct NewCloudInvoiceItem {
  std::string description;
  std::int64_t quantity = 0;
  std::int64_t unit_price_cents = 0;
  std::int64_t line_total_cents = 0;
  std::int64_t tax_rate_bp = 0;  // resolved: the item's own or the invoice's
};

// Every parameter of "create_commerce_invoice" but the organisation.
struct NewCloudInvoice {
  std::string number_prefix;
  std::string issued_on;
  std::string customer_name;
  std::string customer_address;
  std::int64_t tax_rate_bp = 0;
  std::int64_t subtotal_cents = 0;
  std::int64_t tax_cents = 0;
  std::int64_t total_cents = 0;
  std::string currency;
  std::optional<std::string> payout_id;
  std::vector<NewCloudInvoiceItem> items;
  std::optional<std::string> agent_operation_id;
  bool small_business = false;
  std::optional<std::string> issuer_tax_number;
  std::optional<std::string> issuer_vat_id;
  std::string service_date_from;
  std::optional<std::string> service_date_to;
  std::optional<std::string> due_on;
  std::optional<std::string> buyer_reference;
  std::optional<std::string> customer_postal_code;
  std::optional<std::string> customer_city;
  std::string customer_country_code;
  std::optional<std::string> customer_electronic_address;
  std::optional<std::string> customer_electronic_address_scheme;
};

struct NewCloudInvoicePayment {
  std::string invoice_id;
  std::string paid_on;
  std::int64_t amount_cents = 0;
  std::string method;
  std::optional<std::string> note;
  std::optional<std::string> agent_operation_id;
};

// {"description", "quantity", "unitPriceCents", "lineTotalCents", "taxRateBp"} per item.
Json invoice_items_to_rpc_json(const std::vector<NewCloudInvoiceItem>& items);

// The row the backend created.
std::expected<InvoiceRow, cloud::CloudError> insert_cloud_invoice(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const NewCloudInvoice& invoice);

// Succeeds once the backend answers the invoice's row.
std::expected<void, cloud::CloudError> set_cloud_invoice_pdf_path(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view invoice_id, std::string_view pdf_path);

// The payment row the backend stored.
std::expected<InvoicePaymentRow, cloud::CloudError> insert_cloud_invoice_payment(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const NewCloudInvoicePayment& payment);

// Any status below 400 is success; the body is not read.
std::expected<void, cloud::CloudError> delete_cloud_invoice_payment(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view payment_id);

}  // namespace mirevast::invoicing
