/*
 * Builds requests to the API service from its base address and version, sends them through the
 * given client and turns the reply into data, a yes or no, or a German failure text. The search
 * and the market analysis share post_api, which handles address, token, sending and status, so
 * they only add the path and read the body. The health check and the connection test send their
 * own requests and fold failures into false. Nothing is kept between calls.
 */
#include "domains/research/research_api.hpp"

#include <fmt/core.h>

#include "base/json.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/hosted_rows.hpp"
#include "domains/research/reply_charset.hpp"
#include "net/status_text.hpp"

namespace mirevast::research {

namespace {

constexpr std::string_view kVersionHeader = "X-Mirevast-Client-Version";

bool is_success(int status) {
  return status >= 200 && status <= 299;
}

// The request, or the refusal text when no backend is set. The user's query is as private as
// a token, so the client sends it only where a secret may go.
std::expected<net::HttpRequest, std::string> api_request(const ApiService& service,
                                                         std::string_view method,
                                                         std::string_view path) {
  auto url = research_api_url(service.base_url, path);
  if (!url) {
    return std::unexpected(std::string(kNoBackend));
  }
  net::HttpRequest request;
  request.method = std::string(method);
  request.url = std::move(*url);
  request.headers = {{std::string(kVersionHeader), std::string(service.client_version)}};
  return request;
}

// An address the client refuses as insecure gets the fixed text in place of the client's own
// message; other causes keep that message. Both follow the same German prefix.
std::string unreachable_text(const net::HttpError& error) {
  const bool refused = error.cause == net::HttpCause::insecure_address;
  return "Backend nicht erreichbar: " +
         (refused ? std::string(cloud::kUnsafeFunctionAddress) : error.message);
}

std::expected<std::vector<WebSearchResult>, std::string> read_backend_body(std::string_view text) {
  MIREVAST_TRY(const Json value, cloud::read_answer_json(text));
  if (!value.is_object()) {
    return std::unexpected(base::not_a_record(value, "BackendResponseBody"));
  }
  if (!value.contains("results")) {
    return std::vector<WebSearchResult>{};
  }
  // With false a null list is refused, so {"results": null} ends as a failure text, while {} has
  // already returned the empty list above.
  return read_result_list(value.at("results"), false);
}

// "message" when it is a text, else "error", else the whole body; the whole body as well when
// it is no error object with texts or nulls.
std::string error_detail(std::string_view text) {
  const auto value = cloud::read_answer_json(text);
  if (!value || !value->is_object()) {
    return std::string(text);
  }
  std::optional<std::string> message;
  std::optional<std::string> error;
  // Both fields are read before one is chosen, so a wrong type in either discards the other:
  // {"message": "a", "error": 5} gives the whole body, not "a".
  for (const auto& [name, target] : {std::pair{"message", &message}, std::pair{"error", &error}}) {
    if (!value->contains(name)) {
      continue;
    }
    auto read = base::read_json_optional_text(value->at(name));
    if (!read) {
      return std::string(text);
    }
    *target = std::move(*read);
  }
  // A null leaves its optional empty, so {"message": null, "error": "x"} gives "x", and {} gives
  // the body text "{}".
  return message.value_or(error.value_or(std::string(text)));
}

// Decodes the body with the reply's Content-Type before anything reads it, so the JSON readers and
// the failure texts work on the same text.
std::string reply_text(const net::HttpResponse& response) {
  return decode_reply_text(response.body, response.header("Content-Type"));
}

// A JSON POST to the service: the reply's text on a 2xx, else "<what> fehlgeschlagen (<status>):
// <reason>" or the text for a request that got no answer.
std::expected<std::string, std::string> post_api(const ApiService& service, std::string_view path,
                                                 std::string body,
                                                 std::optional<std::string_view> bearer_token,
                                                 std::string_view what,
                                                 const net::HttpClient& client) {
  // Without a backend this returns the refusal text at once and nothing is sent.
  MIREVAST_TRY(net::HttpRequest request, api_request(service, "POST", path));
  if (bearer_token) {
    // The token goes into secret_headers, apart from the ordinary headers. Without a token the
    // Authorization header is left out altogether.
    request.secret_headers.push_back({"Authorization", "Bearer " + std::string(*bearer_token)});
  }
  request.headers.push_back({"Content-Type", "application/json"});
  request.body = std::move(body);
  auto response = client.send(request);
  if (!response) {
    return std::unexpected(unreachable_text(response.error()));
  }
  std::string text = reply_text(*response);
  if (is_success(response->status)) {
    return text;
  }
  // With "Web-Recherche", status 503 and the body {"error": "x"} this reads "Web-Recherche
  // fehlgeschlagen (503 Service Unavailable): x".
  return std::unexpected(fmt::format(
      "{} fehlgeschlagen ({}): {}", what,
      net::http_status_line(static_cast<std::uint16_t>(response->status)), error_detail(text)));
}

}  // namespace

// No slash is added or removed where the two parts meet. The paths used here begin with one, so a
// base that ends in a slash gives two in a row.
std::optional<std::string> research_api_url(std::string_view base_url, std::string_view path) {
  const std::string_view base = base::trim_white_space(base_url);
  if (base.empty()) {
    return std::nullopt;
  }
  return std::string(base) + std::string(path);
}

std::expected<std::vector<WebSearchResult>, std::string> search_web_api(
    const ApiService& service, std::string_view query, const net::HttpClient& client) {
  // The search carries no user token, hence the nullopt. A failure text from post_api is returned
  // unchanged, and only a 2xx body reaches the reader.
  MIREVAST_TRY(const std::string text,
               post_api(service, "/api/research/search", search_request_body(query), std::nullopt,
                        "Web-Recherche", client));
  return read_backend_body(text);
}

std::expected<MarketAnalysis, std::string> request_market_analysis(
    const ApiService& service, std::string_view symbol,
    std::optional<std::string_view> bearer_token, const net::HttpClient& client) {
  MIREVAST_TRY(const std::string text,
               post_api(service, "/api/market/analyze", market_analysis_request(symbol),
                        bearer_token, "Marktanalyse", client));
  return read_market_analysis(text);
}

// True needs the whole chain: an address, an answer, a 2xx status, a JSON object and
// "exaConfigured" set to true. A service that runs without its search provider therefore also
// gives false.
bool check_research_health(const ApiService& service, const net::HttpClient& client) {
  auto request = api_request(service, "GET", "/health");
  if (!request) {
    return false;
  }
  auto response = client.send(*request);
  if (!response || !is_success(response->status)) {
    return false;
  }
  const auto value = cloud::read_answer_json(reply_text(*response));
  if (!value || !value->is_object()) {
    return false;
  }
  if (!value->contains("exaConfigured")) {
    return false;
  }
  const Json& configured = value->at("exaConfigured");
  // The type is tested first because get<bool> throws on other JSON types. The text "true" or the
  // number 1 counts as not configured.
  return configured.is_boolean() && configured.get<bool>();
}

// Sends a POST without a body and looks at the status alone; the reply's text is not read.
bool test_research_api(const ApiService& service, const net::HttpClient& client) {
  auto request = api_request(service, "POST", "/api/research/test");
  if (!request) {
    return false;
  }
  auto response = client.send(*request);
  return response && is_success(response->status);
}

}  // namespace mirevast::research
