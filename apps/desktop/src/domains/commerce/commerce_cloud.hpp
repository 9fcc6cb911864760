#pragma once
// The commerce records of the signed-in account's organisation at the hosted backend that the
// move of local data needs: the customer subscriptions (listed as the front end's records, and
// created through "create_commerce_customer_subscription") and the shop connection (stored
// through "upsert_commerce_shop_connection").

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

// Latest start first, of one start the higher id first.
std::expected<std::vector<Json>, cloud::CloudError> fetch_cloud_customer_subscriptions(
    const cloud::CloudSettings& settings, std::string_view access_token);

struct NewCloudSubscription {
  std::string customer_name;
  std::optional<std::string> customer_email;
  std::string plan_name;
  std::int64_t amount_cents = 0;
  std::string currency;
  std::string interval;
  std::string started_at;
};

std::expected<CustomerSubscriptionRow, cloud::CloudError> insert_cloud_customer_subscription(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const NewCloudSubscription& subscription);

struct ShopConnectionFields {
  std::string shop_domain;
  std::string client_id;
  std::string scope;  // the OAuth scopes the store granted
  std::optional<std::string> shop_name;
};

std::expected<ShopConnectionRow, cloud::CloudError> upsert_cloud_shop_connection(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const ShopConnectionFields& connection);

}  // namespace mirevast::commerce
