#pragma once
// How the commerce records reach the hosted backend: the path of a table read and its GET, and
// the call of a commerce database function for the signed-in account's organisation, each one
// request with the publishable key and the session's bearer. Every value in a
// filter is percent-encoded, so an id holding "&" stays one value. Blank settings are refused
// before anything is sent; nothing is retried or kept.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/record_form.hpp"
#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/every_page.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::commerce {

struct Filter {
  std::string_view column;
  std::string_view value;
};

struct TableRead {
  std::string_view table;
  std::string_view columns;
  std::vector<Filter> filters;  // each "<column>=eq.<value>", in this order
  std::string_view order;       // empty: none
  std::optional<int> limit;
};

// "/rest/v1/<table>?select=<columns>&<filters>&order=<order>&limit=<n>".
std::string table_path(const TableRead& read);

// GET of the base URL followed by the path; every status is an answer.
std::expected<cloud::HostedAnswer, cloud::CloudError> fetch_commerce_json(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view path);

// Why a database function's call failed. A request that went out without an answer coming
// back may have done its work; every other failure says what the backend did or that nothing
// was sent.
struct CommerceCallFailure {
  cloud::CloudError error;
  bool answer_lost = false;
};

// POST "/rest/v1/rpc/<function>" with {"org_id": the organisation, then the arguments'
// members}; every status is an answer. Blank settings and the organisation lookup fail first.
std::expected<cloud::HostedAnswer, CommerceCallFailure> call_commerce_rpc(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view function,
    const Json& arguments);

// The rows of the read: its limit's worth in one request, or without a limit every row, page by
// page (cloud/every_page.hpp), since the service caps the rows of one answer.
template <typename Row>
std::expected<std::vector<Row>, cloud::CloudError> fetch_commerce_rows(
    const cloud::CloudSettings& settings, std::string_view access_token, const TableRead& read,
    const base::RecordForm<Row>& form) {
  if (!read.limit) {
    return cloud::fetch_every_page(settings, access_token, table_path(read), form);
  }
  MIREVAST_TRY(const auto answer, fetch_commerce_json(settings, access_token, table_path(read)));
  return cloud::parse_row_list(answer.status, answer.body, form);
}

// The first row of the read, or none.
template <typename Row>
std::expected<std::optional<Row>, cloud::CloudError> fetch_first_commerce_row(
    const cloud::CloudSettings& settings, std::string_view access_token, const TableRead& read,
    const base::RecordForm<Row>& form) {
  MIREVAST_TRY(auto rows, fetch_commerce_rows(settings, access_token, read, form));
  if (rows.empty()) {
    return std::nullopt;
  }
  return std::move(rows.front());
}

}  // namespace mirevast::commerce
