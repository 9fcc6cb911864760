/*
 * Reads and writes statement imports, bookings and categories at the hosted backend's REST
 * interface and turns its rows into the front end's JSON. The table requests written out here
 * resolve the organisation first, filter or stamp rows with it, send, and parse the answer through
 * the record form of the row type. Column lists and record forms belong together and must change
 * together. Writing goes three ways: a backend function takes a statement, a POST adds bookings
 * while ignoring those already held, and a PATCH sets an import's row count. Failures come back as
 * CloudError values.
 */
#include "domains/banking/banking_cloud.hpp"

#include "base/json_text.hpp"
#include "base/try.hpp"
#include "cloud/every_page.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization.hpp"
#include "cloud/organization_calls.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::banking {

namespace {

// These names must cover the fields of bank_import_row_form, since a column that is not selected
// is missing from the answer the form parses.
constexpr std::string_view kImportColumns =
    "id,original_filename,storage_path,format,imported_at,row_count";
// Used by bank_transactions_path, so the full, first-rows and window reads ask for the same
// columns and share bank_transaction_row_form.
constexpr std::string_view kTransactionColumns =
    "id,bank_import_id,occurred_on,description,amount_cents,currency,direction,category_id,"
    "category_confidence_pct,created_at";
constexpr std::string_view kCategoryColumns = "id,name,is_system_default";
constexpr std::string_view kMalformedOutcome = "malformed import outcome: ";

// What an insert of bookings answers: the identity of each row written.
struct WrittenBooking {
  std::string booking_identity;
};

const base::RecordForm<WrittenBooking>& written_booking_form() {
  // Built on the first call and shared afterwards. Initialising a function-local static is
  // thread-safe, and the returned reference stays valid until the program ends; the three row
  // forms below work the same way.
  static const base::RecordForm<WrittenBooking> form{
      "WrittenBooking",
      {base::json_only_field("booking_identity", &WrittenBooking::booking_identity,
                             base::TextForm{})}};
  return form;
}

// Both filters must match, so the id of another organisation's import finds no row. The path
// serves the read and the PATCH alike; in the PATCH, the select names the columns of the row that
// is sent back.
std::string bank_import_path(std::string_view organization_id, std::string_view import_id) {
  return "/rest/v1/banking_imports?select=" + std::string(kImportColumns) + "&" +
         cloud::eq_filter("id", import_id) + "&" +
         cloud::eq_filter("organization_id", organization_id);
}

}  // namespace

const base::RecordForm<BankImportRow>& bank_import_row_form() {
  using base::json_only_field;
  using R = BankImportRow;
  static const base::RecordForm<R> form{
      "BankImportRow",
      {json_only_field("id", &R::id, base::TextForm{}),
       json_only_field("original_filename", &R::original_filename, base::TextForm{}),
       json_only_field("storage_path", &R::storage_path, base::TextForm{}),
       json_only_field("format", &R::format, base::TextForm{}),
       json_only_field("imported_at", &R::imported_at, base::TextForm{}),
       json_only_field("row_count", &R::row_count, base::Int64Form{})}};
  return form;
}

// The category and its confidence take optional forms, because a booking may have neither. Amounts
// are whole cents in a 64-bit integer, so no rounding enters here.
const base::RecordForm<BankTransactionRow>& bank_transaction_row_form() {
  using base::json_only_field;
  using R = BankTransactionRow;
  static const base::RecordForm<R> form{
      "BankTransactionRow",
      {json_only_field("id", &R::id, base::TextForm{}),
       json_only_field("bank_import_id", &R::bank_import_id, base::TextForm{}),
       json_only_field("occurred_on", &R::occurred_on, base::TextForm{}),
       json_only_field("description", &R::description, base::TextForm{}),
       json_only_field("amount_cents", &R::amount_cents, base::Int64Form{}),
       json_only_field("currency", &R::currency, base::TextForm{}),
       json_only_field("direction", &R::direction, base::TextForm{}),
       json_only_field("category_id", &R::category_id, base::OptionalTextForm{}),
       json_only_field("category_confidence_pct", &R::category_confidence_pct,
                       base::OptionalInt64Form{}),
       json_only_field("created_at", &R::created_at, base::TextForm{})}};
  return form;
}

const base::RecordForm<TransactionCategoryRow>& transaction_category_row_form() {
  using base::json_only_field;
  using R = TransactionCategoryRow;
  static const base::RecordForm<R> form{
      "TransactionCategoryRow",
      {json_only_field("id", &R::id, base::TextForm{}),
       json_only_field("name", &R::name, base::TextForm{}),
       json_only_field("is_system_default", &R::is_system_default, base::BoolForm{})}};
  return form;
}

// Keeps the order of the rows, so the sorting asked of the backend survives into the front end's
// list. No rows give an empty list.
std::vector<Json> map_bank_import_rows(const std::vector<BankImportRow>& rows) {
  std::vector<Json> records;
  records.reserve(rows.size());
  for (const BankImportRow& row : rows) {
    records.push_back(Json{{"id", row.id},
                           {"originalFilename", row.original_filename},
                           {"storagePath", row.storage_path},
                           {"format", row.format},
                           {"importedAt", row.imported_at},
                           {"rowCount", row.row_count}});
  }
  return records;
}

// An absent category or confidence becomes JSON null, so the keys are present in each record. This
// builds a single booking; the list is written by cloud_bank_transactions_json_text, and a key
// changed in one must be changed in the other.
Json cloud_bank_transaction_json(const BankTransactionRow& row) {
  return Json{{"id", row.id},
              {"bankImportId", row.bank_import_id},
              {"occurredOn", row.occurred_on},
              {"description", row.description},
              {"amountCents", row.amount_cents},
              {"currency", row.currency},
              {"direction", row.direction},
              {"categoryId", or_null(row.category_id)},
              {"categoryConfidencePct", or_null(row.category_confidence_pct)},
              {"createdAt", row.created_at}};
}

// Writes the same ten keys as cloud_bank_transaction_json, but appends to one string instead of
// building a Json object for each row.
std::string cloud_bank_transactions_json_text(const std::vector<BankTransactionRow>& rows) {
  constexpr std::size_t kTransactionBytes = 256;
  return base::json_array_text(rows, kTransactionBytes,
                               [](std::string& out, const BankTransactionRow& row) {
                                 // The comma stands at the front of each later key, so the first
                                 // key has none and nothing follows the last value. The brackets
                                 // and the commas between objects are left to json_array_text.
                                 out += "{\"id\":";
                                 base::append_json_string(out, row.id);
                                 out += ",\"bankImportId\":";
                                 base::append_json_string(out, row.bank_import_id);
                                 out += ",\"occurredOn\":";
                                 base::append_json_string(out, row.occurred_on);
                                 out += ",\"description\":";
                                 // Free text may hold quotes or line breaks, so it goes through
                                 // append_json_string and is not appended raw.
                                 base::append_json_string(out, row.description);
                                 out += ",\"amountCents\":";
                                 base::append_json_integer(out, row.amount_cents);
                                 out += ",\"currency\":";
                                 base::append_json_string(out, row.currency);
                                 out += ",\"direction\":";
                                 base::append_json_string(out, row.direction);
                                 out += ",\"categoryId\":";
                                 // A booking without a category gives "categoryId":null, as
                                 // or_null does in the single record.
                                 base::append_json_or_null(out, row.category_id);
                                 out += ",\"categoryConfidencePct\":";
                                 base::append_json_or_null(out, row.category_confidence_pct);
                                 out += ",\"createdAt\":";
                                 base::append_json_string(out, row.created_at);
                                 out += '}';
                               });
}

std::vector<Json> map_transaction_category_rows(const std::vector<TransactionCategoryRow>& rows) {
  std::vector<Json> records;
  records.reserve(rows.size());
  for (const TransactionCategoryRow& row : rows) {
    records.push_back(
        Json{{"id", row.id}, {"name", row.name}, {"isSystemDefault", row.is_system_default}});
  }
  return records;
}

std::expected<std::vector<BankImportRow>, cloud::CloudError> fetch_cloud_bank_imports(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  // The bookings' reads build their own path because they also filter by day; here table, columns
  // and order are enough.
  return cloud::fetch_organization_rows(settings, access_token, "banking_imports", kImportColumns,
                                        "imported_at.desc", bank_import_row_form());
}

std::string bank_transactions_path(std::string_view organization_id, std::string_view from,
                                   std::string_view to) {
  // Two filters on the same column must both hold, which makes the range. With "a&b" as `from`,
  // the filter reads gte.a%26b, so the ampersand stays inside the value.
  return "/rest/v1/banking_transactions?select=" + std::string(kTransactionColumns) + "&" +
         cloud::eq_filter("organization_id", organization_id) + "&occurred_on=gte." +
         cloud::percent_encode(from) + "&occurred_on=lte." + cloud::percent_encode(to) +
         // The id breaks ties, so that pages of one day neither repeat nor skip a booking.
         "&order=occurred_on.asc,id.asc";
}

std::expected<std::vector<BankTransactionRow>, cloud::CloudError>
fetch_cloud_bank_transactions_in_range(const cloud::CloudSettings& settings,
                                       std::string_view access_token, std::string_view from,
                                       std::string_view to) {
  // The path filters on the organisation, so it has to be known first; if it cannot be resolved,
  // no request for bookings is sent.
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // A long range takes several requests. They fit together because the path's order is the same
  // and complete for each of them.
  return cloud::fetch_every_page(settings, access_token,
                                 bank_transactions_path(organization, from, to),
                                 bank_transaction_row_form());
}

std::expected<cloud::CountedRows<BankTransactionRow>, cloud::CloudError>
fetch_cloud_bank_transactions_page(const cloud::CloudSettings& settings,
                                   std::string_view access_token, std::string_view from,
                                   std::string_view to, std::uint64_t limit) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // Same path as the full read, so these are the rows that read would begin with. The count covers
  // the whole range: 120 bookings with a limit of 50 give 50 rows and a count of 120.
  return cloud::fetch_first_rows(settings, access_token,
                                 bank_transactions_path(organization, from, to),
                                 bank_transaction_row_form(), limit);
}

std::expected<base::ListPageText, cloud::CloudError> fetch_cloud_bank_transactions_window(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view from,
    std::string_view to, const base::ListWindow& window) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // The window counts in the path's order, so neighbouring windows join up: offset 50 with limit
  // 50 begins where offset 0 with limit 50 ended.
  MIREVAST_TRY(const auto page,
               cloud::fetch_row_window(settings, access_token,
                                       bank_transactions_path(organization, from, to),
                                       bank_transaction_row_form(), window.offset, window.limit));
  // The rows become text here, while the total is passed on unchanged for the caller to build the
  // page's answer.
  return base::ListPageText{cloud_bank_transactions_json_text(page.rows), page.total};
}

std::expected<std::vector<TransactionCategoryRow>, cloud::CloudError>
fetch_cloud_transaction_categories(const cloud::CloudSettings& settings,
                                   std::string_view access_token) {
  return cloud::fetch_organization_rows(settings, access_token, "banking_transaction_categories",
                                        kCategoryColumns, "name.asc",
                                        transaction_category_row_form());
}

// Takes the statement by value so that its transactions can be moved out; its other members are
// views, and their texts must live until the call returns.
std::expected<ImportOutcomeRow, cloud::CloudError> create_banking_import(
    const cloud::CloudSettings& settings, std::string_view access_token,
    HostedStatement statement) {
  // The keys are the backend function's parameter names. The transactions are moved because they
  // hold one object per row, so statement.transactions must not be read after this; the
  // fingerprint is a separate member and unaffected.
  const Json arguments{{"p_original_filename", statement.original_filename},
                       {"p_storage_path", statement.storage_path},
                       {"p_format", statement.format},
                       {"p_transactions", std::move(statement.transactions)},
                       {"p_statement_fingerprint", statement.fingerprint}};
  MIREVAST_TRY(const auto answer, cloud::post_organization_function(
                                      settings, access_token, "create_banking_import", arguments));
  // The line above ends the call when the request itself fails. An answer with an error status
  // needs its own check, or its body would be parsed as an outcome.
  if (cloud::is_error_status(answer.status)) {
    return std::unexpected(cloud::unexpected_response(answer.body));
  }
  auto outcome = parse_import_outcome_row(answer.body);
  // The status was good but the body is no outcome row. The prefix tells this apart from a
  // refusal, whose message is the backend's own body.
  if (!outcome) {
    return std::unexpected(
        cloud::unexpected_response(std::string(kMalformedOutcome) + outcome.error()));
  }
  // The parser's error type differs from this function's, so the value is moved out of `outcome`
  // instead of returning it whole.
  return std::move(*outcome);
}

std::expected<std::vector<std::string>, cloud::CloudError> insert_new_cloud_bank_transactions(
    const cloud::CloudSettings& settings, std::string_view access_token, Json rows) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // The rows are this function's own, taken by value. An "organization_id" already present is
  // overwritten, so the rows go to the organisation resolved from the token.
  for (Json& row : rows) {
    row["organization_id"] = organization;
  }
  cloud::HostedRequest request;
  request.method = "POST";
  // A booking the organisation holds is its identity taken: ignored, never merged, so that a
  // category the user corrected there stays.
  request.path =
      "/rest/v1/banking_transactions?on_conflict=organization_id,booking_identity"
      "&select=booking_identity";
  request.access_token.emplace(access_token);
  // Bytes that are not valid UTF-8 become the replacement character. With the default handler,
  // dump would throw on such a description and the whole batch would be lost.
  request.json_body = rows.dump(-1, ' ', false, Json::error_handler_t::replace);
  // The first preference keeps rows already held, the second asks for the written rows in the
  // answer. Three bookings sent with one already held give two identities.
  request.headers.push_back({"Prefer", "resolution=ignore-duplicates,return=representation"});
  MIREVAST_TRY(const auto answer, cloud::send_hosted(settings, request));
  MIREVAST_TRY(const auto written,
               cloud::parse_row_list(answer.status, answer.body, written_booking_form()));
  // Fewer identities than rows sent is a normal result, not a failure; the missing ones are the
  // bookings that were skipped.
  std::vector<std::string> identities;
  identities.reserve(written.size());
  for (const WrittenBooking& booking : written) {
    identities.push_back(booking.booking_identity);
  }
  return identities;
}

std::expected<std::optional<BankImportRow>, cloud::CloudError> fetch_cloud_bank_import(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view import_id) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  cloud::HostedRequest request;
  request.path = bank_import_path(organization, import_id);
  request.access_token.emplace(access_token);
  MIREVAST_TRY(const auto answer, cloud::send_hosted(settings, request));
  MIREVAST_TRY(auto rows,
               cloud::parse_row_list(answer.status, answer.body, bank_import_row_form()));
  // No match arrives as an empty list with a good status, so a caller can tell an absent import
  // (nullopt) from a failed request (error).
  if (rows.empty()) {
    return std::nullopt;
  }
  return std::move(rows.front());
}

std::expected<void, cloud::CloudError> set_cloud_bank_import_row_count(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view import_id,
    std::int64_t row_count) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  cloud::HostedRequest request;
  request.method = "PATCH";
  // The same path as fetch_cloud_bank_import, so the update reaches just the row that read would
  // find.
  request.path = bank_import_path(organization, import_id);
  request.access_token.emplace(access_token);
  // A full count and not an increment, so repeating the call leaves the same value.
  request.json_body = Json{{"row_count", row_count}}.dump();
  // Without this preference, PostgREST answers a PATCH without a body, and there would be no row
  // to check below.
  request.headers.push_back({"Prefer", "return=representation"});
  MIREVAST_TRY(const auto answer, cloud::send_hosted(settings, request));
  // The parsed row is dropped; parsing it is the check, since an update that matched nothing sends
  // back no row.
  MIREVAST_TRY(cloud::parse_created_row(answer.status, answer.body, bank_import_row_form()));
  return {};
}

}  // namespace mirevast::banking
