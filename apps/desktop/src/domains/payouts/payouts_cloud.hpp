#pragma once
// The payouts of the signed-in account's organisation at the hosted backend: the whole list, a
// period, the first page of a range, one payout by its id or by the operation that wrote it,
// and the calls of the payout functions. The lists are read page by page to their count, so a
// backend's row limit never shortens them. Every value in a query is percent-encoded; the
// organisation comes from the account's membership, never from the caller.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/list_window.hpp"
#include "base/record_form.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/every_page.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::payouts {

// One row of the hosted table "payouts".
struct PayoutRow {
  std::string id;
  std::string occurred_on;
  std::int64_t amount_cents = 0;
  std::string currency;
  std::string source;
  std::optional<std::string> customer_reference;
  std::string description;
  std::string status;
  std::optional<std::string> invoice_id;
  std::string created_at;
};

const base::RecordForm<PayoutRow>& payout_row_form();

struct NewCloudPayout {
  std::string occurred_on;
  std::int64_t amount_cents = 0;
  std::string currency;
  std::optional<std::string> customer_reference;
  std::string description;
  std::optional<std::string> agent_operation_id;
};

// {"id", "occurredOn", "amountCents", "currency", "source", "customerReference",
// "description", "status", "invoiceId", "createdAt"}, absent values as null, same order.
Json cloud_payout_json(const PayoutRow& row);
std::vector<Json> map_payout_rows(std::vector<PayoutRow> rows);

// The rows as the JSON text of a list of their cloud_payout_json records.
std::string cloud_payouts_json_text(const std::vector<PayoutRow>& rows);

// Newest occurred_on first, those of one day by falling id.
std::expected<std::vector<PayoutRow>, cloud::CloudError> fetch_cloud_payout_rows(
    const cloud::CloudSettings& settings, std::string_view access_token);
// The same as the front end's records, and as their text.
std::expected<std::vector<Json>, cloud::CloudError> fetch_cloud_payouts(
    const cloud::CloudSettings& settings, std::string_view access_token);
std::expected<std::string, cloud::CloudError> fetch_cloud_payouts_text(
    const cloud::CloudSettings& settings, std::string_view access_token);
// A page of that list (one request), with the backend's count of all of them.
std::expected<base::ListPageText, cloud::CloudError> fetch_cloud_payouts_page(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const base::ListWindow& window);

// from ≤ occurred_on ≤ to, oldest first.
std::expected<std::vector<PayoutRow>, cloud::CloudError> fetch_cloud_payouts_for_period(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view from,
    std::string_view to);

// The total as the backend counts every matching row.
using PayoutPage = cloud::CountedRows<PayoutRow>;

// The first `limit` rows of the period (a limit of 0 asks for one), oldest first.
std::expected<PayoutPage, cloud::CloudError> fetch_cloud_payouts_in_range(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view from,
    std::string_view to, std::uint64_t limit);

// The organisation's payout with exactly this id, or none.
std::expected<std::optional<PayoutRow>, cloud::CloudError> fetch_cloud_payout(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view id);

// The organisation's payout that the operation wrote, or none.
std::expected<std::optional<PayoutRow>, cloud::CloudError> find_cloud_payout_by_operation(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view operation_id);

// Why a payout function's call failed. A request that went out without an answer coming back
// may have done its work; every other failure says what the backend did or that nothing was
// sent.
struct PayoutCallFailure {
  cloud::CloudError error;
  bool answer_lost = false;
};

// POST "/rest/v1/rpc/<function>" with {"org_id": the account's organisation, then the members};
// the answer is read as one row. Blank settings and the organisation lookup fail before it.
std::expected<PayoutRow, PayoutCallFailure> call_payout_function(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view function,
    const Json& members);

// The same for a function that answers no row: a status below 400 is done.
std::expected<void, PayoutCallFailure> call_payout_procedure(const cloud::CloudSettings& settings,
                                                             std::string_view access_token,
                                                             std::string_view function,
                                                             const Json& members);

// "create_payout" with its six members, an absent value as null.
Json create_payout_members(const NewCloudPayout& payout);

std::expected<PayoutRow, cloud::CloudError> insert_cloud_payout(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const NewCloudPayout& payout);

}  // namespace mirevast::payouts
