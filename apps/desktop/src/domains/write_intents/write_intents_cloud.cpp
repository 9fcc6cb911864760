/*
 * Looks up, by operation id, the hosted row a money write left behind, through REST GETs made with
 * the account's token. The three public finders differ in table and filters, and all end in
 * first_cloud_row, which builds the path, sends the request and parses the answer. An empty
 * optional means no matching row, while a failed request or parse comes back as an error, so
 * callers can tell "not found" from "could not ask".
 */
#include "domains/write_intents/write_intents_cloud.hpp"

#include <vector>

#include "base/record_form.hpp"
#include "base/try.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::write_intents {

namespace {

// Goes into the URL as it stands, so it holds no spaces. The adjacent literals join into one
// string: a comma dropped at a line end would fuse two column names.
constexpr std::string_view kPayoutColumns =
    "id,occurred_on,amount_cents,currency,source,customer_reference,description,status,"
    "invoice_id,created_at";
constexpr std::string_view kInvoiceColumns =
    "id,invoice_number,issued_on,customer_name,customer_address,tax_rate_bp,subtotal_cents,"
    "tax_cents,total_cents,currency,status,payout_id,pdf_path,created_at,small_business,"
    "issuer_tax_number,issuer_vat_id,service_date_from,service_date_to,due_on,buyer_reference";
constexpr std::string_view kPaymentColumns =
    "id,invoice_id,paid_on,amount_cents,method,note,created_at";

struct IdRow {
  std::string id;
};

struct PaymentRow {
  std::string id;
  std::string invoice_id;
};

// Built once on first use and then shared by reference; initialising a function-local static is
// thread-safe.
const base::RecordForm<IdRow>& id_form() {
  static const base::RecordForm<IdRow> form{
      "IdRow", {base::json_only_field("id", &IdRow::id, base::TextForm{})}};
  return form;
}

const base::RecordForm<PaymentRow>& payment_form() {
  static const base::RecordForm<PaymentRow> form{
      "InvoicePaymentRow",
      {base::json_only_field("id", &PaymentRow::id, base::TextForm{}),
       base::json_only_field("invoice_id", &PaymentRow::invoice_id, base::TextForm{})}};
  return form;
}

// The first row of one GET of a REST table, with its filters in the order given.
template <typename Row>
std::expected<std::optional<Row>, cloud::CloudError> first_cloud_row(
    const HostedAccount& account, std::string_view table, std::string_view columns,
    const std::vector<std::string>& filters, const base::RecordForm<Row>& form) {
  // Checked before the path is built, so an account without hosted settings gets not_configured
  // and no request goes out.
  if (!cloud::is_configured(account.settings.supabase_url, account.settings.supabase_anon_key)) {
    return std::unexpected(cloud::CloudError{cloud::CloudError::Kind::not_configured, {}});
  }
  cloud::HostedRequest request;
  request.path = "/rest/v1/" + std::string(table) + "?select=" + std::string(columns);
  // Filters are appended unchanged, so each must already be a complete name-and-value query part,
  // as eq_filter makes them.
  for (const std::string& filter : filters) {
    request.path += "&" + filter;
  }
  request.path += "&limit=1";
  request.access_token.emplace(account.access_token);
  MIREVAST_TRY(const auto answer, cloud::send_hosted(account.settings, request));
  MIREVAST_TRY(auto rows, cloud::parse_row_list(answer.status, answer.body, form));
  // An answer without rows is a normal result, not an error.
  if (rows.empty()) {
    return std::nullopt;
  }
  return std::move(rows.front());
}

std::expected<std::optional<std::string>, cloud::CloudError> first_cloud_id(
    const HostedAccount& account, std::string_view table, std::string_view columns,
    const std::vector<std::string>& filters) {
  MIREVAST_TRY(auto row, first_cloud_row(account, table, columns, filters, id_form()));
  if (!row) {
    return std::nullopt;
  }
  return std::move(row->id);
}

// Both filters apply together: an operation id found under another organisation yields no row.
std::vector<std::string> of_organization(const HostedAccount& account,
                                         std::string_view operation_id) {
  return {cloud::eq_filter("organization_id", account.organization_id),
          cloud::eq_filter("agent_operation_id", operation_id)};
}

}  // namespace

std::expected<std::optional<std::string>, cloud::CloudError> find_cloud_payout_by_operation(
    const HostedAccount& account, std::string_view operation_id) {
  return first_cloud_id(account, "payouts", kPayoutColumns, of_organization(account, operation_id));
}

std::expected<std::optional<std::string>, cloud::CloudError> find_cloud_invoice_by_operation(
    const HostedAccount& account, std::string_view operation_id) {
  return first_cloud_id(account, "commerce_invoices", kInvoiceColumns,
                        of_organization(account, operation_id));
}

// Takes two requests: the payment is found by operation id alone, then its invoice is fetched by
// id and organisation. If payment 7 names invoice 3 and invoice 3 is not the organisation's, the
// second answer is empty and so is the result.
std::expected<std::optional<std::string>, cloud::CloudError> find_cloud_payment_by_operation(
    const HostedAccount& account, std::string_view operation_id) {
  MIREVAST_TRY(auto payment, first_cloud_row(account, "commerce_invoice_payments", kPaymentColumns,
                                             {cloud::eq_filter("agent_operation_id", operation_id)},
                                             payment_form()));
  if (!payment) {
    return std::nullopt;
  }
  MIREVAST_TRY(const auto invoice,
               first_cloud_id(account, "commerce_invoices", "id",
                              {cloud::eq_filter("id", payment->invoice_id),
                               cloud::eq_filter("organization_id", account.organization_id)}));
  if (!invoice) {
    return std::nullopt;
  }
  // The invoice only proves ownership; the id returned is the payment's.
  return std::move(payment->id);
}

}  // namespace mirevast::write_intents
