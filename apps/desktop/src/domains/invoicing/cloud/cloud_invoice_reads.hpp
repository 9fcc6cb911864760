#pragma once
// The reads of the signed-in account's hosted invoices: the organisation's invoices, one of
// them by id or by the operation that created it, one invoice's items and payments, and the
// paid sum per invoice. Each is one request after the organisation lookup; nothing is joined
// or computed here. Items and payments carry no organisation of their own, so a caller reads
// their invoice through fetch_cloud_invoice first.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "cloud/cloud_error.hpp"
#include "cloud/every_page.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/invoicing/cloud/invoice_rows.hpp"

namespace mirevast::invoicing {

// Newest first: by creation time, then id, both descending (ids are UUIDs, not a sequence).
std::expected<std::vector<InvoiceRow>, cloud::CloudError> fetch_cloud_invoices(
    const cloud::CloudSettings& settings, std::string_view access_token);

// Every invoice of the organisation, whatever its status, by id descending, page after page,
// and whether the pages held every row the backend counted.
std::expected<cloud::WholeList<InvoiceRow>, cloud::CloudError> fetch_all_cloud_invoices(
    const cloud::CloudSettings& settings, std::string_view access_token);

// The first `limit` invoices of the newest-first order and how many the organisation holds, as the
// backend counted them (none when it did not say).
struct InvoicePage {
  std::vector<InvoiceRow> rows;
  std::optional<std::int64_t> total;
};
std::expected<InvoicePage, cloud::CloudError> fetch_cloud_invoice_page(
    const cloud::CloudSettings& settings, std::string_view access_token, std::uint64_t limit);

// The organisation's invoice with this id; none for an unknown id or another organisation's.
std::expected<std::optional<InvoiceRow>, cloud::CloudError> fetch_cloud_invoice(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view invoice_id);

// The organisation's invoice an earlier call of the operation created.
std::expected<std::optional<InvoiceRow>, cloud::CloudError> find_cloud_invoice_by_operation(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view operation_id);

// The buyer's address of the organisation's invoice with this id; none as fetch_cloud_invoice.
std::expected<std::optional<InvoiceBuyerRow>, cloud::CloudError> fetch_cloud_invoice_buyer(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view invoice_id);

// Ascending item id.
std::expected<std::vector<InvoiceItemRow>, cloud::CloudError> fetch_cloud_invoice_items(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view invoice_id);

// Ascending payment date.
std::expected<std::vector<InvoicePaymentRow>, cloud::CloudError> fetch_cloud_invoice_payments(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view invoice_id);

// One row per invoice of the organisation that the backend has a sum for.
std::expected<std::vector<CloudPaidTotal>, cloud::CloudError> fetch_invoice_paid_totals(
    const cloud::CloudSettings& settings, std::string_view access_token);

}  // namespace mirevast::invoicing
