/*
 * Reads and writes an organisation's payouts through the hosted REST interface. Each call first
 * resolves the organisation from the access token, then builds a path or a function request that
 * names it. The lists share one path builder and one row form, and differ in filter, order and how
 * many rows they ask for. Writes go through named backend functions, and their failures also say
 * whether the request may have taken effect without an answer.
 */
#include "domains/payouts/payouts_cloud.hpp"

#include "base/json_text.hpp"
#include "base/try.hpp"
#include "cloud/every_page.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization.hpp"
#include "cloud/organization_calls.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::payouts {

namespace {

// Has to name every column that payout_row_form reads, since the backend returns only what is
// selected. A new field of PayoutRow needs an entry in both places.
constexpr std::string_view kPayoutColumns =
    "id,occurred_on,amount_cents,currency,source,customer_reference,description,status,"
    "invoice_id,created_at";

// Puts the organisation filter into every read built here. `filters` and `tail` are appended as
// they are, so each must bring its own leading "&" or be empty.
std::string payouts_path(std::string_view organization, std::string_view filters,
                         std::string_view tail) {
  return "/rest/v1/payouts?select=" + std::string(kPayoutColumns) + "&" +
         cloud::eq_filter("organization_id", organization) + std::string(filters) +
         std::string(tail);
}

// The same column is named twice because the backend joins the conditions with "and": from
// 2024-01-01 to 2024-01-31 gives "&occurred_on=gte.2024-01-01&occurred_on=lte.2024-01-31", both
// days included.
std::string period_filters(std::string_view from, std::string_view to) {
  return "&occurred_on=gte." + cloud::percent_encode(from) + "&occurred_on=lte." +
         cloud::percent_encode(to);
}

std::expected<std::string, cloud::CloudError> period_path(const cloud::CloudSettings& settings,
                                                          std::string_view access_token,
                                                          std::string_view from,
                                                          std::string_view to) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  return payouts_path(organization, period_filters(from, to), "&order=occurred_on.asc");
}

// Every payout of the organisation, newest day first; the id orders those of one day, so that
// pages neither repeat nor skip one.
std::expected<std::string, cloud::CloudError> listed_path(const cloud::CloudSettings& settings,
                                                          std::string_view access_token) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  return payouts_path(organization, "", "&order=occurred_on.desc,id.desc");
}

// What cloud_payout_json writes, straight into the text of a list.
constexpr std::size_t kPayoutJsonBytes = 256;

// Must stay in step with cloud_payout_json: the same ten keys in the same order, with null for a
// missing customer reference or invoice. Otherwise a listed payout would look different to the
// front end from one returned by a create or an update. The append helpers write the values; the
// commas and keys are fixed text here, so a new member has to bring its own comma.
void append_cloud_payout(std::string& out, const PayoutRow& row) {
  out += "{\"id\":";
  base::append_json_string(out, row.id);
  out += ",\"occurredOn\":";
  base::append_json_string(out, row.occurred_on);
  out += ",\"amountCents\":";
  base::append_json_integer(out, row.amount_cents);
  out += ",\"currency\":";
  base::append_json_string(out, row.currency);
  out += ",\"source\":";
  base::append_json_string(out, row.source);
  out += ",\"customerReference\":";
  base::append_json_or_null(out, row.customer_reference);
  out += ",\"description\":";
  base::append_json_string(out, row.description);
  out += ",\"status\":";
  base::append_json_string(out, row.status);
  out += ",\"invoiceId\":";
  base::append_json_or_null(out, row.invoice_id);
  out += ",\"createdAt\":";
  base::append_json_string(out, row.created_at);
  out += '}';
}

// The first row of the organisation's payouts that the filter (one "column=eq.value") picks.
std::expected<std::optional<PayoutRow>, cloud::CloudError> first_payout(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view column,
    std::string_view value) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  cloud::HostedRequest request;
  request.path = payouts_path(organization, "&" + cloud::eq_filter(column, value), "&limit=1");
  request.access_token.emplace(access_token);
  MIREVAST_TRY(const auto answer, cloud::send_hosted(settings, request));
  MIREVAST_TRY(auto rows, cloud::parse_row_list(answer.status, answer.body, payout_row_form()));
  // No match is a successful answer without a row, which keeps it apart from a failed request or
  // an unreadable body.
  if (rows.empty()) {
    return std::nullopt;
  }
  return std::move(rows.front());
}

// The function's answer, or why there is none; a transport failure of the POST leaves the
// function's outcome unknown.
std::expected<cloud::HostedAnswer, PayoutCallFailure> post_payout_function(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view function,
    const Json& members) {
  // Without an organisation nothing has been sent, so this failure leaves answer_lost at false and
  // the call can be repeated without writing twice.
  auto organization = cloud::resolve_cloud_organization(access_token, settings);
  if (!organization) {
    return std::unexpected(PayoutCallFailure{std::move(organization).error()});
  }
  auto answer = cloud::send_hosted(settings, cloud::organization_function_request(
                                                 *organization, access_token, function, members));
  // The true sets answer_lost: the backend may have run the function before the connection broke.
  // Repeating a create blindly at this point could store the payout a second time.
  if (!answer) {
    return std::unexpected(PayoutCallFailure{std::move(answer).error(), true});
  }
  // The status has not been looked at yet. An answer with an error status also arrives here as a
  // success, so each caller has to judge it.
  return std::move(*answer);
}

}  // namespace

// Maps the backend's column names to the fields of PayoutRow, and every read and every created row
// is parsed through it. Only the customer reference and the invoice use the optional form; the
// other columns are read as plain text or a 64-bit integer.
const base::RecordForm<PayoutRow>& payout_row_form() {
  using base::json_only_field;
  // Built once on the first call, which C++ guarantees even when threads race for it, and kept
  // until the program ends, so the returned reference can be held.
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

// The record for a single payout. Names change from the backend's snake_case to the front end's
// camelCase here, while the values pass through as they are.
Json cloud_payout_json(const PayoutRow& row) {
  return Json{{"id", row.id},
              {"occurredOn", row.occurred_on},
              {"amountCents", row.amount_cents},
              {"currency", row.currency},
              {"source", row.source},
              {"customerReference", or_null(row.customer_reference)},
              {"description", row.description},
              {"status", row.status},
              {"invoiceId", or_null(row.invoice_id)},
              {"createdAt", row.created_at}};
}

std::vector<Json> map_payout_rows(std::vector<PayoutRow> rows) {
  std::vector<Json> records;
  records.reserve(rows.size());
  for (const PayoutRow& row : rows) {
    records.push_back(cloud_payout_json(row));
  }
  return records;
}

std::string cloud_payouts_json_text(const std::vector<PayoutRow>& rows) {
  return base::json_array_text(rows, kPayoutJsonBytes, append_cloud_payout);
}

std::expected<std::vector<PayoutRow>, cloud::CloudError> fetch_cloud_payout_rows(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  // The organisation is looked up once for the path, and the pages that follow all use that path.
  MIREVAST_TRY(const std::string path, listed_path(settings, access_token));
  return cloud::fetch_every_page(settings, access_token, path, payout_row_form());
}

std::expected<std::vector<Json>, cloud::CloudError> fetch_cloud_payouts(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  MIREVAST_TRY(auto rows, fetch_cloud_payout_rows(settings, access_token));
  return map_payout_rows(std::move(rows));
}

std::expected<std::string, cloud::CloudError> fetch_cloud_payouts_text(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  MIREVAST_TRY(const auto rows, fetch_cloud_payout_rows(settings, access_token));
  return cloud_payouts_json_text(rows);
}

std::expected<base::ListPageText, cloud::CloudError> fetch_cloud_payouts_page(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const base::ListWindow& window) {
  // Uses the same path as the full list, so an offset means the same position in both: offset 50
  // with limit 25 asks for the 51st to the 75th newest payout.
  MIREVAST_TRY(const std::string path, listed_path(settings, access_token));
  MIREVAST_TRY(const auto page,
               cloud::fetch_row_window(settings, access_token, path, payout_row_form(),
                                       window.offset, window.limit));
  return base::ListPageText{cloud_payouts_json_text(page.rows), page.total};
}

std::expected<std::vector<PayoutRow>, cloud::CloudError> fetch_cloud_payouts_for_period(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view from,
    std::string_view to) {
  MIREVAST_TRY(const std::string path, period_path(settings, access_token, from, to));
  return cloud::fetch_every_page(settings, access_token, path, payout_row_form());
}

std::expected<PayoutPage, cloud::CloudError> fetch_cloud_payouts_in_range(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view from,
    std::string_view to, std::uint64_t limit) {
  // Neither day is checked here; they are only encoded into the path. If `from` lies after `to`,
  // no day meets both conditions and the result is empty.
  MIREVAST_TRY(const std::string path, period_path(settings, access_token, from, to));
  // The rows come with the count of all matches, so a caller can see that the list was cut: 100
  // rows with a total of 250 leave 150 unread.
  return cloud::fetch_first_rows(settings, access_token, path, payout_row_form(), limit);
}

std::expected<std::optional<PayoutRow>, cloud::CloudError> fetch_cloud_payout(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view id) {
  // The organisation filter applies as well, so the id of another organisation's payout finds
  // nothing.
  return first_payout(settings, access_token, "id", id);
}

std::expected<std::optional<PayoutRow>, cloud::CloudError> find_cloud_payout_by_operation(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view operation_id) {
  // The operation id is only filtered on, not selected, so the returned row does not carry it.
  // After a create whose answer was lost, a row found here shows that the payout was written after
  // all.
  return first_payout(settings, access_token, "agent_operation_id", operation_id);
}

std::expected<PayoutRow, PayoutCallFailure> call_payout_function(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view function,
    const Json& members) {
  MIREVAST_TRY(const cloud::HostedAnswer answer,
               post_payout_function(settings, access_token, function, members));
  // An answer did come back, so a failure from here on keeps answer_lost at false.
  auto row = cloud::parse_created_row(answer.status, answer.body, payout_row_form());
  if (!row) {
    return std::unexpected(PayoutCallFailure{std::move(row).error()});
  }
  return std::move(*row);
}

std::expected<void, PayoutCallFailure> call_payout_procedure(const cloud::CloudSettings& settings,
                                                             std::string_view access_token,
                                                             std::string_view function,
                                                             const Json& members) {
  MIREVAST_TRY(const cloud::HostedAnswer answer,
               post_payout_function(settings, access_token, function, members));
  // Only the status decides. The body is ignored on success, so an empty one is fine, and on an
  // error status it becomes the text of the failure.
  if (cloud::is_error_status(answer.status)) {
    return std::unexpected(PayoutCallFailure{cloud::unexpected_response(std::string(answer.body))});
  }
  return {};
}

// The keys are the parameter names of the backend function and have to match them exactly. The
// organisation is missing on purpose: it is added when the request is built, from the account
// rather than from these values.
Json create_payout_members(const NewCloudPayout& payout) {
  return Json{{"p_occurred_on", payout.occurred_on},
              {"p_amount_cents", payout.amount_cents},
              {"p_currency", payout.currency},
              {"p_customer_reference", or_null(payout.customer_reference)},
              {"p_description", payout.description},
              {"p_agent_operation_id", or_null(payout.agent_operation_id)}};
}

std::expected<PayoutRow, cloud::CloudError> insert_cloud_payout(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const NewCloudPayout& payout) {
  auto row =
      call_payout_function(settings, access_token, "create_payout", create_payout_members(payout));
  if (!row) {
    // Passes on the error alone and drops answer_lost. A caller that must know whether the payout
    // may exist despite the failure has to use call_payout_function itself.
    return std::unexpected(std::move(row).error().error);
  }
  return std::move(*row);
}

}  // namespace mirevast::payouts
