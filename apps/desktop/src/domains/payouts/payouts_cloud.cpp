#include "domains/payouts/payouts_cloud.hpp"

#include "base/try.hpp"
#include "cloud/organization_calls.hpp"

namespace mirevast::payouts {

namespace {

constexpr std::string_view kPayoutColumns =
    "id,occurred_on,amount_cents,currency,source,customer_reference,description,status,"
    "invoice_id,created_at";

Json payout_record_json(PayoutRow row) {
  return Json{{"id", std::move(row.id)},
              {"occurredOn", std::move(row.occurred_on)},
              {"amountCents", row.amount_cents},
              {"currency", std::move(row.currency)},
              {"source", std::move(row.source)},
              {"customerReference", or_null(row.customer_reference)},
              {"description", std::move(row.description)},
              {"status", std::move(row.status)},
              {"invoiceId", or_null(row.invoice_id)},
              {"createdAt", std::move(row.created_at)}};
}

}  // namespace

const base::RecordForm<PayoutRow>& payout_row_form() {
  using base::json_only_field;
  static const base::RecordForm<PayoutRow> form{
      "PayoutRow",
      {json_only_field("id", &PayoutRow::id, base::TextForm{}),
       json_only_field("occurred_on", &PayoutRow::occurred_on, base::TextForm{}),
       json_only_field("amount_cents", &PayoutRow::amount_cents, base::Int64Form{}),
       json_only_field("currency", &PayoutRow::currency, base::TextForm{}),
       json_only_field("source", &PayoutRow::source, base::TextForm{}),
       json_only_field("customer_reference", &PayoutRow::customer_reference,
                       base::OptionalTextForm{}),
       json_only_field("description", &PayoutRow::description, base::TextForm{}),
       json_only_field("status", &PayoutRow::status, base::TextForm{}),
       json_only_field("invoice_id", &PayoutRow::invoice_id, base::OptionalTextForm{}),
       json_only_field("created_at", &PayoutRow::created_at, base::TextForm{})}};
  return form;
}

std::vector<Json> map_payout_rows(std::vector<PayoutRow> rows) {
  std::vector<Json> records;
  records.reserve(rows.size());
  for (PayoutRow& row : rows) {
    records.push_back(payout_record_json(std::move(row)));
  }
  return records;
}

std::expected<std::vector<Json>, cloud::CloudError> fetch_cloud_payouts(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  MIREVAST_TRY(auto rows,
               cloud::fetch_organization_rows(settings, access_token, "payouts", kPayoutColumns,
                                              "occurred_on.desc", payout_row_form()));
  return map_payout_rows(std::move(rows));
}

std::expected<PayoutRow, cloud::CloudError> insert_cloud_payout(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const NewCloudPayout& payout) {
  const Json arguments{{"p_occurred_on", payout.occurred_on},
                       {"p_amount_cents", payout.amount_cents},
                       {"p_currency", payout.currency},
                       {"p_customer_reference", or_null(payout.customer_reference)},
                       {"p_description", payout.description},
                       {"p_agent_operation_id", or_null(payout.agent_operation_id)}};
  return cloud::call_organization_function(settings, access_token, "create_payout", arguments,
                                           payout_row_form());
}

}  // namespace mirevast::payouts
