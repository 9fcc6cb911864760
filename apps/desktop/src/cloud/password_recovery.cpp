#include "cloud/password_recovery.hpp"

#include "base/json.hpp"

namespace mirevast::cloud {

std::expected<HostedAnswer, CloudError> request_password_recovery(const CloudSettings& settings,
                                                                  std::string_view email) {
  HostedRequest request;
  request.method = "POST";
  request.path = "/auth/v1/recover";
  request.json_body = Json{{"email", email}}.dump(-1, ' ', false, Json::error_handler_t::replace);
  return send_hosted(settings, request);
}

}  // namespace mirevast::cloud
