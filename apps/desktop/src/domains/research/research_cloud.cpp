/*
 * Sends one web search to the hosted function and turns the outcome into a result list or a typed
 * ResearchError. The reply is decoded first; a status other than 200 is then classified, while a
 * 200 body is parsed and checked for a failure it reports itself. Both paths read the body with
 * read_response_body, so an error text is found by the same rules.
 */
#include "domains/research/research_cloud.hpp"

#include "base/json.hpp"
#include "base/try.hpp"
#include "cloud/function_post.hpp"
#include "cloud/hosted_rows.hpp"
#include "domains/research/reply_charset.hpp"

namespace mirevast::research {

namespace {

using Kind = ResearchError::Kind;

struct ResponseBody {
  std::vector<WebSearchResult> results;
  // Keeps an empty list apart from no list, which `results` alone cannot do: [] sets it, null or
  // an absent field does not.
  bool results_given = false;  // present and not null
  std::optional<std::string> error;
  bool reports_failure = false;  // "ok": false
};

std::expected<ResponseBody, std::string> read_response_body(std::string_view text) {
  MIREVAST_TRY(const Json value, cloud::read_answer_json(text));
  if (!value.is_object()) {
    return std::unexpected(base::not_a_record(value, "ResponseBody"));
  }
  ResponseBody body;
  if (value.contains("results")) {
    body.results_given = !value.at("results").is_null();
    MIREVAST_TRY(body.results, read_result_list(value.at("results"), true));
  }
  if (value.contains("error")) {
    MIREVAST_TRY(body.error, base::read_json_optional_text(value.at("error")));
  }
  // Only a boolean false counts. An "ok" that is absent, null or a text reports nothing.
  body.reports_failure = value.contains("ok") && value.at("ok").is_boolean() && !value.at("ok");
  return body;
}

ResearchError post_failure(const cloud::FunctionPostFailure& failure) {
  if (failure.kind == cloud::FunctionPostFailure::Kind::not_configured) {
    return {Kind::not_configured, {}};
  }
  return {Kind::unreachable, failure.detail};
}

}  // namespace

ResearchError classify_research_error(int status, std::string_view body) {
  const auto read = read_response_body(body);
  // Falls back to the raw body in two cases: it does not parse, or it parses without an error
  // text.
  std::string detail = read && read->error ? *read->error : std::string(body);
  if (status == 401) {
    return {Kind::session_expired, {}};
  }
  if (status == 403) {
    return {Kind::access_denied, std::move(detail)};
  }
  if (status >= 500 && status <= 599) {
    return {Kind::unreachable, std::move(detail)};
  }
  return {Kind::unexpected, std::move(detail)};
}

std::expected<std::vector<WebSearchResult>, ResearchError> search_web_cloud(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view query,
    const net::HttpClient& client) {
  auto reply = cloud::post_to_function(settings, access_token, "/research",
                                       search_request_body(query), client);
  if (!reply) {
    return std::unexpected(post_failure(reply.error()));
  }
  const auto content_type = net::find_header(reply->headers, "Content-Type");
  const std::string text = decode_reply_text(reply->body, content_type);
  // Stricter than the API route's 2xx test: a 204 is classified too and ends as unexpected.
  if (reply->status != 200) {
    return std::unexpected(classify_research_error(reply->status, text));
  }
  auto body = read_response_body(text);
  if (!body) {
    return std::unexpected(
        ResearchError{Kind::unexpected, std::string(cloud::kMalformed) + body.error()});
  }
  // A failure the function reports with a 200 is still a failure, not an empty result.
  if (body->reports_failure || (body->error && !body->results_given)) {
    // {"ok": false} gets here even with results, and then the whole text is the detail.
    // {"results": [], "error": "x"} does not, because a list was given.
    return std::unexpected(ResearchError{Kind::unexpected, body->error.value_or(text)});
  }
  // The list is a member of a local object, so a plain return would copy it.
  return std::move(body->results);
}

}  // namespace mirevast::research
