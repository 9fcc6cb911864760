/*
 * Builds the backend requests for hosted invoices and parses the answers into rows. Reads of the
 * invoice table first resolve the account's organisation and filter by it, and a failed lookup
 * ends them before the table is asked. Items and payments are filtered by invoice id alone, so
 * their callers must have checked the invoice. The column lists and the record forms both come
 * from the row definitions and have to agree.
 */
#include "domains/invoicing/cloud/cloud_invoice_reads.hpp"

#include "base/try.hpp"
#include "cloud/every_page.hpp"
#include "cloud/organization.hpp"
#include "cloud/organization_calls.hpp"
#include "cloud/paged_read.hpp"
#include "domains/commerce/commerce_client.hpp"

namespace mirevast::invoicing {

namespace {

constexpr std::string_view kInvoices = "commerce_invoices";
// The id breaks ties between invoices created at the same moment; without it their order, and so
// the cut at a page's limit, could change from one request to the next.
constexpr std::string_view kNewestFirst = "created_at.desc,id.desc";

// Every column of the organisation's invoices, in this order.
commerce::TableRead organization_invoices(std::string_view organization, std::string_view order) {
  // No limit is set here: the list reads want every row, and the page read passes its own range.
  return {kInvoices, kInvoiceColumns, {{"organization_id", organization}}, order, std::nullopt};
}

// The columns of the organisation's invoice matching one more column.
template <typename Row>
std::expected<std::optional<Row>, cloud::CloudError> organization_invoice_where(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view columns,
    std::string_view column, std::string_view value, const base::RecordForm<Row>& form) {
  // The organisation is taken from the signed-in account, never from the caller, so no argument
  // can widen the read to another one.
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // Both filters must hold, which is why another organisation's invoice comes back as none and not
  // as an error. One row is enough, so the order stays empty.
  return commerce::fetch_first_commerce_row(
      settings, access_token,
      {kInvoices, columns, {{"organization_id", organization}, {column, value}}, {}, 1}, form);
}

// Every row of one invoice's table (its items, its payments), in the order given.
template <typename Row>
std::expected<std::vector<Row>, cloud::CloudError> rows_of_invoice(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view table,
    std::string_view columns, std::string_view invoice_id, std::string_view order,
    const base::RecordForm<Row>& form) {
  // There is no organisation filter because these tables have no such column. Called with an
  // unchecked id, this relies on the backend alone to keep organisations apart.
  return commerce::fetch_commerce_rows(
      settings, access_token, {table, columns, {{"invoice_id", invoice_id}}, order, std::nullopt},
      form);
}

}  // namespace

std::expected<std::vector<InvoiceRow>, cloud::CloudError> fetch_cloud_invoices(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // One request for the whole list; fetch_all_cloud_invoices is the read that goes page by page
  // and tells whether the list is complete.
  return commerce::fetch_commerce_rows(settings, access_token,
                                       organization_invoices(organization, kNewestFirst),
                                       invoice_row_form());
}

std::expected<cloud::WholeList<InvoiceRow>, cloud::CloudError> fetch_all_cloud_invoices(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // Ordered by id alone, a key that is unique and does not change, so rows keep their relative
  // order between page requests.
  return cloud::fetch_counted_pages(
      settings, access_token, commerce::table_path(organization_invoices(organization, "id.desc")),
      invoice_row_form());
}

std::expected<InvoicePage, cloud::CloudError> fetch_cloud_invoice_page(
    const cloud::CloudSettings& settings, std::string_view access_token, std::uint64_t limit) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // The same read as fetch_cloud_invoices, so a page is the beginning of that list.
  const std::string path = commerce::table_path(organization_invoices(organization, kNewestFirst));
  // Starts at row 0 and asks for `limit` rows. With 134 invoices and a limit of 20 the answer has
  // 20 rows, and the total, when the backend gives one, is 134.
  MIREVAST_TRY(const cloud::PostgrestPage page,
               cloud::fetch_postgrest_page(settings.supabase_url, settings.supabase_anon_key,
                                           access_token, path, 0, limit));
  // The status goes along with the body, so that an error answer is not taken for a list of rows.
  MIREVAST_TRY(auto rows, cloud::parse_row_list(page.status, page.body, invoice_row_form()));
  return InvoicePage{std::move(rows), page.total};
}

std::expected<std::optional<InvoiceRow>, cloud::CloudError> fetch_cloud_invoice(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view invoice_id) {
  // The optional separates "no such invoice" from a failed request, which is the error;
  // require_cloud_invoice turns the empty case into its own error.
  return organization_invoice_where(settings, access_token, kInvoiceColumns, "id", invoice_id,
                                    invoice_row_form());
}

std::expected<std::optional<InvoiceBuyerRow>, cloud::CloudError> fetch_cloud_invoice_buyer(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view invoice_id) {
  // Reads the same table row as fetch_cloud_invoice but only the address columns, which InvoiceRow
  // does not carry.
  return organization_invoice_where(settings, access_token, kInvoiceBuyerColumns, "id", invoice_id,
                                    invoice_buyer_row_form());
}

std::expected<std::optional<InvoiceRow>, cloud::CloudError> find_cloud_invoice_by_operation(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view operation_id) {
  // Finds the invoice by the operation id stored on it, so a repeated operation can be matched to
  // its earlier result. None means that no invoice of the organisation carries the id.
  return organization_invoice_where(settings, access_token, kInvoiceColumns, "agent_operation_id",
                                    operation_id, invoice_row_form());
}

std::expected<std::vector<InvoiceItemRow>, cloud::CloudError> fetch_cloud_invoice_items(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view invoice_id) {
  // Ids are text, so ascending id gives a stable order but not necessarily the order in which the
  // items were entered.
  return rows_of_invoice(settings, access_token, "commerce_invoice_items", kInvoiceItemColumns,
                         invoice_id, "id.asc", invoice_item_row_form());
}

std::expected<std::vector<InvoicePaymentRow>, cloud::CloudError> fetch_cloud_invoice_payments(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view invoice_id) {
  // The date is the only sort key, so payments of the same day have no fixed order among
  // themselves.
  return rows_of_invoice(settings, access_token, "commerce_invoice_payments",
                         kInvoicePaymentColumns, invoice_id, "paid_on.asc",
                         invoice_payment_row_form());
}

std::expected<std::vector<CloudPaidTotal>, cloud::CloudError> fetch_invoice_paid_totals(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  // Calls a backend function with an empty argument object instead of reading a table, so the sums
  // are formed there. An invoice may be absent from the answer; with_cloud_payments then counts 0
  // as paid.
  MIREVAST_TRY(const auto answer,
               cloud::post_organization_function(settings, access_token,
                                                 "commerce_invoice_paid_totals", Json::object()));
  return cloud::parse_row_list(answer.status, answer.body, cloud_paid_total_form());
}

}  // namespace mirevast::invoicing
