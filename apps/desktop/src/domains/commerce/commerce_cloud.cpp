/*
 * Reads and writes an organisation's subscriptions and shop connection at the hosted backend, and
 * reshapes the rows for the front end and the monthly sum. Reads look up the organisation first,
 * because its id filters the rows, then parse the answer through a record form. Writes pack their
 * arguments as JSON and go through call_row_function when a row comes back, or call_procedure when
 * only the status counts; call_commerce_rpc adds the organisation to both. Failures of writes
 * start as CommerceCallFailure, which some functions reduce to the plain cloud error.
 */
#include "domains/commerce/commerce_cloud.hpp"

#include "base/try.hpp"
#include "cloud/every_page.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization.hpp"
#include "cloud/organization_calls.hpp"

namespace mirevast::commerce {

namespace {

// The select list and customer_subscription_row_form name the same eleven columns. A field added
// to the row needs its column in both places, or the form looks for a key that was never
// requested.
constexpr std::string_view kSubscriptionColumns =
    "id,customer_name,customer_email,plan_name,amount_cents,currency,interval,status,source,"
    "started_at,created_at";

// Must name the columns that shop_connection_row_form reads, as the connection is fetched with
// this list and parsed with that form.
constexpr std::string_view kShopConnectionColumns =
    "id,shop_domain,client_id,scope,shop_name,connected_at,last_synced_at,last_error";

// Takes the row by value so that its strings can be moved into the record; the caller's row is
// spent afterwards. The keys change from the table's snake_case to the front end's camelCase, so
// "plan_name" becomes "planName".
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

// Calls a database function whose answer is one row, and parses that row with the given form.
// Creating, changing the status and storing the shop connection all share it, differing only in
// function name, arguments and form.
template <typename Row>
std::expected<Row, CommerceCallFailure> call_row_function(const cloud::CloudSettings& settings,
                                                          std::string_view access_token,
                                                          std::string_view function,
                                                          const Json& arguments,
                                                          const base::RecordForm<Row>& form) {
  MIREVAST_TRY(const auto answer, call_commerce_rpc(settings, access_token, function, arguments));
  auto row = cloud::parse_created_row(answer.status, answer.body, form);
  if (!row) {
    // An answer did arrive here, even if no row could be taken from it, so answer_lost stays at
    // its default false. Only call_commerce_rpc sets it to true.
    return std::unexpected(CommerceCallFailure{std::move(row).error()});
  }
  return std::move(*row);
}

// For functions whose answer carries nothing the caller needs: the status alone decides. A 204
// with an empty body is success, while a 404 becomes an error built from the body, again with
// answer_lost false.
std::expected<void, CommerceCallFailure> call_procedure(const cloud::CloudSettings& settings,
                                                        std::string_view access_token,
                                                        std::string_view function,
                                                        const Json& arguments) {
  MIREVAST_TRY(const auto answer, call_commerce_rpc(settings, access_token, function, arguments));
  if (cloud::is_error_status(answer.status)) {
    return std::unexpected(CommerceCallFailure{cloud::unexpected_response(answer.body)});
  }
  return {};
}

// Drops answer_lost and keeps the cloud error, for functions whose signature promises a plain
// CloudError. A value passes through unchanged.
template <typename T>
std::expected<T, cloud::CloudError> without_loss_flag(
    std::expected<T, CommerceCallFailure> result) {
  if (!result) {
    return std::unexpected(std::move(result).error().error);
  }
  // expected<void> holds no value to move out, so the other branch would not compile for
  // call_procedure's result; if constexpr discards it for that type.
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

}  // namespace

// Maps each JSON key to its member and the form its value takes. Of these fields only
// customer_email is optional. Both the paged read and the functions that return a subscription
// parse with this form, so a change here affects reads and writes alike.
const base::RecordForm<CustomerSubscriptionRow>& customer_subscription_row_form() {
  using base::json_only_field;
  using Row = CustomerSubscriptionRow;
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers.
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

// Used both for the table read and for the row that upsert_cloud_shop_connection gets back. A shop
// without a name, a sync or an error still parses, because those three fields are optional.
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

// Consumes the rows: each one is moved into its record, one record per row in the same order, and
// an empty list gives an empty list.
std::vector<Json> map_customer_subscription_rows(std::vector<CustomerSubscriptionRow> rows) {
  std::vector<Json> records;
  records.reserve(rows.size());
  for (CustomerSubscriptionRow& row : rows) {
    records.push_back(customer_subscription_json(std::move(row)));
  }
  return records;
}

// Copies from a const row, unlike the subscription mapping, so the caller can go on using the row.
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
  // The newest connection comes first and the limit of 1 keeps just that one. The limit also makes
  // fetch_commerce_rows send a single request instead of reading every page. TableRead only views
  // its text, so organization has to live until this call returns.
  return fetch_first_commerce_row(settings, access_token,
                                  {"commerce_shop_connections",
                                   kShopConnectionColumns,
                                   {{"organization_id", organization}},
                                   "connected_at.desc",
                                   1},
                                  shop_connection_row_form());
}

std::expected<std::vector<CustomerSubscriptionRow>, cloud::CloudError>
fetch_cloud_customer_subscription_rows(const cloud::CloudSettings& settings,
                                       std::string_view access_token) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // The id after started_at gives rows with the same start a fixed order. Without it their order
  // could differ between requests, and a row at a page boundary might appear twice or not at all.
  return cloud::fetch_every_page(
      settings, access_token,
      cloud::organization_rows_path("commerce_customer_subscriptions", kSubscriptionColumns,
                                    organization, "started_at.desc,id.desc"),
      customer_subscription_row_form());
}

std::expected<std::vector<Json>, cloud::CloudError> fetch_cloud_customer_subscriptions(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  // A failed read returns here, so no partial list is ever mapped.
  MIREVAST_TRY(auto rows, fetch_cloud_customer_subscription_rows(settings, access_token));
  return map_customer_subscription_rows(std::move(rows));
}

std::vector<RecurringAmount> active_amounts(const std::vector<CustomerSubscriptionRow>& rows) {
  std::vector<RecurringAmount> active;
  for (const CustomerSubscriptionRow& row : rows) {
    // The comparison is exact, so "Active" or "active " would be left out of the sum.
    if (row.status == "active") {
      // Filled by position as amount, interval, currency. Interval and currency both come from
      // strings, so swapping them would still compile and give wrong sums.
      active.push_back({row.amount_cents, row.interval, row.currency});
    }
  }
  return active;
}

std::expected<CustomerSubscriptionRow, CommerceCallFailure> add_cloud_customer_subscription(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const NewCloudSubscription& subscription) {
  // The keys are the database function's parameter names. The organisation is missing on purpose,
  // since call_commerce_rpc adds it, and an absent e-mail is sent as null instead of being left
  // out.
  const Json arguments{{"p_customer_name", subscription.customer_name},
                       {"p_customer_email", or_null(subscription.customer_email)},
                       {"p_plan_name", subscription.plan_name},
                       {"p_amount_cents", subscription.amount_cents},
                       {"p_currency", subscription.currency},
                       {"p_interval", subscription.interval},
                       {"p_started_at", subscription.started_at}};
  return call_row_function(settings, access_token, "create_commerce_customer_subscription",
                           arguments, customer_subscription_row_form());
}

std::expected<CustomerSubscriptionRow, cloud::CloudError> insert_cloud_customer_subscription(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const NewCloudSubscription& subscription) {
  return without_loss_flag(add_cloud_customer_subscription(settings, access_token, subscription));
}

// The answer already holds the changed row, so callers can replace their copy without another
// read. The status is not checked on this side before it is sent.
std::expected<CustomerSubscriptionRow, CommerceCallFailure>
update_cloud_customer_subscription_status(const cloud::CloudSettings& settings,
                                          std::string_view access_token,
                                          std::string_view subscription_id,
                                          std::string_view status) {
  return call_row_function(settings, access_token, "set_commerce_customer_subscription_status",
                           Json{{"p_subscription_id", subscription_id}, {"p_status", status}},
                           customer_subscription_row_form());
}

// Keeps the CommerceCallFailure, so a caller can tell a refused deletion from one that may have
// happened although no answer came.
std::expected<void, CommerceCallFailure> remove_cloud_customer_subscription(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view subscription_id) {
  return call_procedure(settings, access_token, "delete_commerce_customer_subscription",
                        Json{{"p_subscription_id", subscription_id}});
}

// The returned row is the stored one from the answer, including fields the caller did not supply,
// such as id and connected_at.
std::expected<ShopConnectionRow, cloud::CloudError> upsert_cloud_shop_connection(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const ShopConnectionFields& connection) {
  const Json arguments{{"p_shop_domain", connection.shop_domain},
                       {"p_client_id", connection.client_id},
                       {"p_scope", connection.scope},
                       {"p_shop_name", or_null(connection.shop_name)}};
  return without_loss_flag(call_row_function(settings, access_token,
                                             "upsert_commerce_shop_connection", arguments,
                                             shop_connection_row_form()));
}

std::expected<void, cloud::CloudError> remove_cloud_shop_connection(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  // An empty object, not null, because the organisation is added to it as its only member.
  return without_loss_flag(
      call_procedure(settings, access_token, "disconnect_commerce_shop", Json::object()));
}

}  // namespace mirevast::commerce
