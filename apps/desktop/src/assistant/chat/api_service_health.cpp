#include "assistant/chat/api_service_health.hpp"

#include <chrono>
#include <string>

#include "base/unicode_space.hpp"
#include "net/http_client.hpp"

namespace mirevast::chat {

namespace {

// Shorter than the shared client's limits: a service slower than this counts as down.
constexpr std::chrono::milliseconds kHealthLimit{2000};

}  // namespace

bool api_service_answers(std::string_view base_url, std::string_view client_version) {
  if (base::trim_white_space(base_url).empty()) {
    return false;
  }
  net::HttpRequest request;
  request.url = std::string(base_url) + "/health";
  request.headers = {{"X-Mirevast-Client-Version", std::string(client_version)}};
  request.timeout = kHealthLimit;
  const auto answer = net::long_http_client().send(request);
  return answer && answer->status >= 200 && answer->status <= 299;
}

}  // namespace mirevast::chat
