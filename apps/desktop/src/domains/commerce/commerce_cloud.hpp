#pragma once
// The commerce records of the signed-in account's organisation at the hosted backend: the
// customer subscriptions (listed whole, however many pages the backend's row cap makes, created,
// their status set and deleted through the commerce functions) and the shop connection (stored,
// read and removed). A write's failure says whether its answer was lost, so the caller can tell
// the front end that the write may have landed.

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
#include "domains/commerce/commerce_client.hpp"
#include "domains/commerce/monthly_revenue.hpp"
#include "domains/commerce/subscription_input.hpp"

namespace mirevast::commerce {

// One row of the hosted table "commerce_customer_subscriptions".
struct CustomerSubscriptionRow {
  std::string id;
  std::string customer_name;
  std::optional<std::string> customer_email;
  std::string plan_name;
  std::int64_t amount_cents = 0;
  std::string currency;
  std::string interval;
  std::string status;
  std::string source;
  std::string started_at;
  std::string created_at;
};

// One row of the hosted table "commerce_shop_connections"; no secret is part of it.
struct ShopConnectionRow {
  std::string id;
  std::string shop_domain;
  std::string client_id;
  std::string scope;
  std::optional<std::string> shop_name;
  std::string connected_at;
  std::optional<std::string> last_synced_at;
  std::optional<std::string> last_error;
};

const base::RecordForm<CustomerSubscriptionRow>& customer_subscription_row_form();
const base::RecordForm<ShopConnectionRow>& shop_connection_row_form();

// {"id", "customerName", "customerEmail", "planName", "amountCents", "currency", "interval",
// "status", "source", "startedAt", "createdAt"}, absent values as null, same order.
std::vector<Json> map_customer_subscription_rows(std::vector<CustomerSubscriptionRow> rows);

// {"id", "shopDomain", "clientId", "scope", "shopName", "connectedAt", "lastSyncedAt",
// "lastError"}, absent values as null.
Json shop_connection_json(const ShopConnectionRow& row);

// The organisation's most recently connected shop, or none.
std::expected<std::optional<ShopConnectionRow>, cloud::CloudError> fetch_cloud_shop_connection(
    const cloud::CloudSettings& settings, std::string_view access_token);

// Latest start first, of one start the higher id first; every page of the list.
std::expected<std::vector<CustomerSubscriptionRow>, cloud::CloudError>
fetch_cloud_customer_subscription_rows(const cloud::CloudSettings& settings,
                                       std::string_view access_token);

// The same rows as the front end's records.
std::expected<std::vector<Json>, cloud::CloudError> fetch_cloud_customer_subscriptions(
    const cloud::CloudSettings& settings, std::string_view access_token);

// The rows whose status is exactly "active", as the monthly sum reads them.
std::vector<RecurringAmount> active_amounts(const std::vector<CustomerSubscriptionRow>& rows);

using NewCloudSubscription = CreateSubscriptionInput;

std::expected<CustomerSubscriptionRow, CommerceCallFailure> add_cloud_customer_subscription(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const NewCloudSubscription& subscription);

// add_cloud_customer_subscription for callers that do not need to know whether the answer
// was lost.
std::expected<CustomerSubscriptionRow, cloud::CloudError> insert_cloud_customer_subscription(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const NewCloudSubscription& subscription);

// The row after the change; the status text goes as given.
std::expected<CustomerSubscriptionRow, CommerceCallFailure>
update_cloud_customer_subscription_status(const cloud::CloudSettings& settings,
                                          std::string_view access_token,
                                          std::string_view subscription_id,
                                          std::string_view status);

// Any status below 400 is success; the body is not read.
std::expected<void, CommerceCallFailure> remove_cloud_customer_subscription(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view subscription_id);

struct ShopConnectionFields {
  std::string shop_domain;
  std::string client_id;
  std::string scope;  // the OAuth scopes the store granted
  std::optional<std::string> shop_name;
};

std::expected<ShopConnectionRow, cloud::CloudError> upsert_cloud_shop_connection(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const ShopConnectionFields& connection);

// "disconnect_commerce_shop" with the organisation alone; any status below 400 is success.
std::expected<void, cloud::CloudError> remove_cloud_shop_connection(
    const cloud::CloudSettings& settings, std::string_view access_token);

}  // namespace mirevast::commerce
