/*
 * Asks PostgREST for a column's sum in the `select` part of a read and turns each answered row
 * into a `ColumnSum`. One row that does not read fails the whole call, so a caller never gets
 * partial sums. `refuses_sums` then inspects the returned error, which lets the caller tell a
 * backend without aggregates from other failures.
 */
#include "cloud/column_sums.hpp"

#include "base/record_json.hpp"
#include "base/try.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"

namespace mirevast::cloud {

namespace {

// PostgREST's code for "Use of aggregate functions is not allowed".
constexpr std::string_view kSumsRefused = "PGRST123";
constexpr std::string_view kSumOutOfRange = "sum out of range";

std::expected<ColumnSum, CloudError> column_sum(const Json& row, const SumRead& read) {
  if (!row.is_object()) {
    return std::unexpected(
        unexpected_response(std::string(kMalformed) + base::not_a_record(row, "ColumnSum")));
  }
  ColumnSum sum;
  if (read.grouped_by) {
    const auto group = row.find(*read.grouped_by);
    // A row that lacks the grouping member is read as if it held null there.
    auto text = group == row.end() ? base::read_json_optional_text(Json())
                                   : base::read_json_optional_text(*group);
    if (!text) {
      return std::unexpected(unexpected_response(std::string(kMalformed) + text.error()));
    }
    sum.group = std::move(*text);
  }
  const auto total = row.find("sum");
  if (total == row.end()) {
    return std::unexpected(
        unexpected_response(std::string(kMalformed) + base::missing_field("sum")));
  }
  // SQL gives null, not 0, for a sum over no rows or over nulls alone; the group read above is
  // kept and the sum stays 0.
  if (total->is_null()) {
    return sum;
  }
  auto cents = base::read_json_int64(*total);
  if (!cents) {
    // A number that `read_json_int64` turns down is reported as out of range, anything else as
    // malformed.
    return std::unexpected(unexpected_response(total->is_number()
                                                   ? std::string(kSumOutOfRange)
                                                   : std::string(kMalformed) + cents.error()));
  }
  sum.sum = *cents;
  return sum;
}

}  // namespace

std::expected<std::vector<ColumnSum>, CloudError> fetch_column_sums(const CloudSettings& settings,
                                                                    std::string_view access_token,
                                                                    const SumRead& read) {
  HostedRequest request;
  // Table "entries", column "amount", grouping "project" and filter "state=eq.open" give
  // "/rest/v1/entries?select=project,amount.sum()&state=eq.open"; naming the column beside the
  // aggregate is what makes PostgREST group by it. The parts are joined without escaping, so they
  // must arrive ready for a URL.
  request.path = "/rest/v1/" + std::string(read.table) + "?select=" +
                 (read.grouped_by ? std::string(*read.grouped_by) + "," : std::string()) +
                 std::string(read.column) + ".sum()&" + read.filters;
  request.access_token.emplace(access_token);
  MIREVAST_TRY(const HostedAnswer answer, send_hosted(settings, request));
  MIREVAST_TRY(const Json rows, read_row_array(answer.status, answer.body));
  std::vector<ColumnSum> sums;
  sums.reserve(rows.size());
  for (const Json& row : rows) {
    MIREVAST_TRY(ColumnSum sum, column_sum(row, read));
    sums.push_back(std::move(sum));
  }
  return sums;
}

// Searches the detail for the code, so it depends on the error still carrying the backend's body
// there.
bool refuses_sums(const CloudError& error) {
  return error.kind == CloudError::Kind::unexpected_response &&
         error.detail.find(kSumsRefused) != std::string::npos;
}

}  // namespace mirevast::cloud
