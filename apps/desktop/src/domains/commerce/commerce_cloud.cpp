#include "domains/commerce/commerce_cloud.hpp"

#include "base/try.hpp"
#include "cloud/organization.hpp"
#include "cloud/organization_calls.hpp"
#include "domains/commerce/commerce_client.hpp"

namespace mirevast::commerce {

namespace {

constexpr std::string_view kSubscriptionColumns =
    "id,customer_name,customer_email,plan_name,amount_cents,currency,interval,status,source,"
    "started_at,created_at";

constexpr std::string_view kShopConnectionColumns =
    "id,shop_domain,client_id,scope,shop_name,connected_at,last_synced_at,last_error";

Json customer_subscription_json(CustomerSubscriptionRow row) {
  return Json{{"id", std::move(row.id)},
              {"customerName", std::move(row.customer_name)},
              {"customerEmail", or_null(row.customer_email)},
              {"planName", std::move(row.plan_name)},
              {"amountCents", row.amount_cents},
              {"currency", std::move(row.currency)},
              {"interval", std::move(row.interval)},
              {"status", std::move(row.status)},
              {"source", std::move(row.source)},
              {"startedAt", std::move(row.started_at)},
              {"createdAt", std::move(row.created_at)}};
}

}  // namespace

const base::RecordForm<CustomerSubscriptionRow>& customer_subscription_row_form() {
  using base::json_only_field;
  using Row = CustomerSubscriptionRow;
  static const base::RecordForm<Row> form{
      "CustomerSubscriptionRow",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("customer_name", &Row::customer_name, base::TextForm{}),
       json_only_field("customer_email", &Row::customer_email, base::OptionalTextForm{}),
       json_only_field("plan_name", &Row::plan_name, base::TextForm{}),
       json_only_field("amount_cents", &Row::amount_cents, base::Int64Form{}),
       json_only_field("currency", &Row::currency, base::TextForm{}),
       json_only_field("interval", &Row::interval, base::TextForm{}),
       json_only_field("status", &Row::status, base::TextForm{}),
       json_only_field("source", &Row::source, base::TextForm{}),
       json_only_field("started_at", &Row::started_at, base::TextForm{}),
       json_only_field("created_at", &Row::created_at, base::TextForm{})}};
  return form;
}

const base::RecordForm<ShopConnectionRow>& shop_connection_row_form() {
  using base::json_only_field;
  using Row = ShopConnectionRow;
  static const base::RecordForm<Row> form{
      "ShopConnectionRow",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("shop_domain", &Row::shop_domain, base::TextForm{}),
       json_only_field("client_id", &Row::client_id, base::TextForm{}),
       json_only_field("scope", &Row::scope, base::TextForm{}),
       json_only_field("shop_name", &Row::shop_name, base::OptionalTextForm{}),
       json_only_field("connected_at", &Row::connected_at, base::TextForm{}),
       json_only_field("last_synced_at", &Row::last_synced_at, base::OptionalTextForm{}),
       json_only_field("last_error", &Row::last_error, base::OptionalTextForm{})},
      true};
  return form;
}

std::vector<Json> map_customer_subscription_rows(std::vector<CustomerSubscriptionRow> rows) {
  std::vector<Json> records;
  records.reserve(rows.size());
  for (CustomerSubscriptionRow& row : rows) {
    records.push_back(customer_subscription_json(std::move(row)));
  }
  return records;
}

Json shop_connection_json(const ShopConnectionRow& row) {
  return Json{{"id", row.id},
              {"shopDomain", row.shop_domain},
              {"clientId", row.client_id},
              {"scope", row.scope},
              {"shopName", or_null(row.shop_name)},
              {"connectedAt", row.connected_at},
              {"lastSyncedAt", or_null(row.last_synced_at)},
              {"lastError", or_null(row.last_error)}};
}

std::expected<std::optional<ShopConnectionRow>, cloud::CloudError> fetch_cloud_shop_connection(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  return fetch_first_commerce_row(settings, access_token,
                                  {"commerce_shop_connections",
                                   kShopConnectionColumns,
                                   {{"organization_id", organization}},
                                   "connected_at.desc",
                                   1},
                                  shop_connection_row_form());
}

std::expected<std::vector<Json>, cloud::CloudError> fetch_cloud_customer_subscriptions(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  MIREVAST_TRY(auto rows,
               cloud::fetch_organization_rows(
                   settings, access_token, "commerce_customer_subscriptions", kSubscriptionColumns,
                   "started_at.desc,id.desc", customer_subscription_row_form()));
  return map_customer_subscription_rows(std::move(rows));
}

std::expected<CustomerSubscriptionRow, cloud::CloudError> insert_cloud_customer_subscription(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const NewCloudSubscription& subscription) {
  const Json arguments{{"p_customer_name", subscription.customer_name},
                       {"p_customer_email", or_null(subscription.customer_email)},
                       {"p_plan_name", subscription.plan_name},
                       {"p_amount_cents", subscription.amount_cents},
                       {"p_currency", subscription.currency},
                       {"p_interval", subscription.interval},
                       {"p_started_at", subscription.started_at}};
  return cloud::call_organization_function(settings, access_token,
                                           "create_commerce_customer_subscription", arguments,
                                           customer_subscription_row_form());
}

std::expected<ShopConnectionRow, cloud::CloudError> upsert_cloud_shop_connection(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const ShopConnectionFields& connection) {
  const Json arguments{{"p_shop_domain", connection.shop_domain},
                       {"p_client_id", connection.client_id},
                       {"p_scope", connection.scope},
                       {"p_shop_name", or_null(connection.shop_name)}};
  return cloud::call_organization_function(settings, access_token,
                                           "upsert_commerce_shop_connection", arguments,
                                           shop_connection_row_form());
}

}  // namespace mirevast::commerce
