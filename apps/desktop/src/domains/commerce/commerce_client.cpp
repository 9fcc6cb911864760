/*
 * Builds REST paths for table reads and sends two kinds of request: a GET for a path, and a call
 * of a database function once the organisation is known. Both end in cloud::send_hosted and return
 * the raw answer, so judging the status is left to the caller.
 */
#include "domains/commerce/commerce_client.hpp"

#include "cloud/organization.hpp"
#include "cloud/organization_calls.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::commerce {

// Only filter values are encoded; table, columns and order go in verbatim and must already suit a
// URL. Table "t", columns "id", one filter a=1 and limit 5 give
// "/rest/v1/t?select=id&a=eq.1&limit=5".
std::string table_path(const TableRead& read) {
  std::string path = "/rest/v1/" + std::string(read.table) + "?select=" + std::string(read.columns);
  for (const Filter& filter : read.filters) {
    path += "&" + cloud::eq_filter(filter.column, filter.value);
  }
  if (!read.order.empty()) {
    path += "&order=" + std::string(read.order);
  }
  if (read.limit) {
    path += "&limit=" + std::to_string(*read.limit);
  }
  return path;
}

std::expected<cloud::HostedAnswer, cloud::CloudError> fetch_commerce_json(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view path) {
  cloud::HostedRequest request;
  request.path = std::string(path);
  request.access_token.emplace(access_token);
  return cloud::send_hosted(settings, request);
}

std::expected<cloud::HostedAnswer, CommerceCallFailure> call_commerce_rpc(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view function,
    const Json& arguments) {
  auto organization = cloud::resolve_cloud_organization(access_token, settings);
  if (!organization) {
    return std::unexpected(CommerceCallFailure{std::move(organization).error()});
  }
  auto answer = cloud::send_hosted(settings, cloud::organization_function_request(
                                                 *organization, access_token, function, arguments));
  if (!answer) {
    // The function may have run, hence the flag; a failed lookup above leaves it false.
    return std::unexpected(CommerceCallFailure{std::move(answer).error(), true});
  }
  return std::move(*answer);
}

}  // namespace mirevast::commerce
