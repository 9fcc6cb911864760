#include "ai_diru/provider_http.hpp"

namespace mirevast::ai {

net::HttpRequest provider_get(std::string url, net::HttpHeaders headers) {
  net::HttpRequest request;
  request.url = std::move(url);
  request.headers = std::move(headers);
  request.carries_secret = true;  // the provider's key
  request.body_limit = net::kModelListLimit;
  return request;
}

net::HttpRequest provider_json_post(std::string url, net::HttpHeaders headers, std::string body) {
  net::HttpRequest request;
  request.method = "POST";
  request.url = std::move(url);
  request.headers = std::move(headers);
  request.headers.push_back({"Content-Type", "application/json"});
  request.carries_secret = true;
  request.body = std::move(body);
  request.body_limit = net::kAnswerStreamLimit;
  return request;
}

}  // namespace mirevast::ai
