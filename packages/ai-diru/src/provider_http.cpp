/*
 * Builds the GET and JSON POST requests that providers send; both place the key through apply_key
 * and set a body limit suited to their kind of reply.
 */
#include "ai_diru/provider_http.hpp"

namespace mirevast::ai {

namespace {

void apply_key(net::HttpRequest& request, ProviderKey key) {
  if (key.key) {
    request.secret_headers.push_back(std::move(*key.key));
  }
  request.headers = std::move(key.beside);
}

}  // namespace

net::HttpRequest provider_get(std::string url, ProviderKey key) {
  net::HttpRequest request;
  request.url = std::move(url);
  apply_key(request, std::move(key));
  request.body_limit = net::kModelListLimit;
  return request;
}

net::HttpRequest provider_json_post(std::string url, ProviderKey key, std::string body) {
  net::HttpRequest request;
  request.method = "POST";
  request.url = std::move(url);
  apply_key(request, std::move(key));
  // Must follow apply_key, which replaces the whole header list and would drop this entry.
  request.headers.push_back({"Content-Type", "application/json"});
  request.body = std::move(body);
  request.body_limit = net::kAnswerStreamLimit;
  return request;
}

}  // namespace mirevast::ai
