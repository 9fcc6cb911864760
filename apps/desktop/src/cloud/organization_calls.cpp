#include "cloud/organization_calls.hpp"

#include "cloud/organization.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::cloud {

std::string organization_rows_path(std::string_view table, std::string_view columns,
                                   std::string_view organization_id, std::string_view order) {
  return "/rest/v1/" + std::string(table) + "?select=" + std::string(columns) + "&" +
         eq_filter("organization_id", organization_id) + "&order=" + std::string(order);
}

HostedRequest organization_function_request(std::string_view organization_id,
                                            std::string_view access_token,
                                            std::string_view function, const Json& arguments) {
  Json body = Json{{"org_id", organization_id}};
  for (const auto& [name, value] : arguments.items()) {
    body[name] = value;
  }
  HostedRequest request;
  request.method = "POST";
  request.path = "/rest/v1/rpc/" + std::string(function);
  request.access_token.emplace(access_token);
  request.json_body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  return request;
}

std::expected<HostedAnswer, CloudError> post_organization_function(const CloudSettings& settings,
                                                                   std::string_view access_token,
                                                                   std::string_view function,
                                                                   const Json& arguments) {
  MIREVAST_TRY(const std::string organization, resolve_cloud_organization(access_token, settings));
  return send_hosted(
      settings, organization_function_request(organization, access_token, function, arguments));
}

}  // namespace mirevast::cloud
