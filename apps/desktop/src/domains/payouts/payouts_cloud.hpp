#pragma once
// The payouts of the signed-in account's organisation at the hosted backend: the whole list
// as the front end's records, and creating one through the database function "create_payout".

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/record_form.hpp"
#include "cloud/cloud_error.hpp"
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
std::vector<Json> map_payout_rows(std::vector<PayoutRow> rows);

// Newest occurred_on first.
std::expected<std::vector<Json>, cloud::CloudError> fetch_cloud_payouts(
    const cloud::CloudSettings& settings, std::string_view access_token);

std::expected<PayoutRow, cloud::CloudError> insert_cloud_payout(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const NewCloudPayout& payout);

}  // namespace mirevast::payouts
