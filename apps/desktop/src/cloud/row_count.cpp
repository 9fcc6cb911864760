#include "cloud/row_count.hpp"

#include "base/try.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/paged_read.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::cloud {

namespace {

// A moment's "+" would reach the backend as a blank in a query; the rest of an RFC 3339 text
// may stand as it is.
std::string query_moment(std::string_view moment) {
  std::string encoded;
  for (const char c : moment) {
    encoded += c == '+' ? std::string("%2B") : std::string(1, c);
  }
  return encoded;
}

std::expected<std::int64_t, CloudError> stated_total(const HostedAnswer& answer) {
  if (is_error_status(answer.status)) {
    return std::unexpected(unexpected_response(answer.body));
  }
  const auto header = net::find_header(answer.headers, "Content-Range");
  if (!header || !is_plain_header(*header)) {
    return std::unexpected(unexpected_response(std::string(kMissingContentRange)));
  }
  const auto total = read_content_range_total(*header);
  if (!total) {
    return std::unexpected(
        unexpected_response("malformed Content-Range header: " + std::string(*header)));
  }
  return *total;
}

}  // namespace

std::expected<std::int64_t, CloudError> count_cloud_rows_since(
    const CloudSettings& settings, std::string_view access_token, std::string_view table,
    std::string_view organization_id, std::optional<std::string_view> start,
    std::string_view condition) {
  HostedRequest request;
  request.path = "/rest/v1/" + std::string(table) + "?select=id&" +
                 eq_filter("organization_id", organization_id);
  if (!condition.empty()) {
    request.path += "&" + std::string(condition);
  }
  if (start) {
    request.path += "&created_at=gte." + query_moment(*start);
  }
  request.access_token.emplace(access_token);
  request.headers = {{"Prefer", "count=exact"}, {"Range", "0-0"}};
  MIREVAST_TRY(const HostedAnswer answer, send_hosted(settings, request));
  return stated_total(answer);
}

}  // namespace mirevast::cloud
