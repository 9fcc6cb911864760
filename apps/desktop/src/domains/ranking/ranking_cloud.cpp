/*
 * Sends the ranking requests to the hosted function and turns each reply into a typed record or a
 * RankingError. The public fetch and save functions differ in action name, body and record form;
 * one template does the posting, the status check and the parsing for them. Body builders and the
 * reader of refusals are free functions without state, so they can be called without a connection.
 */
#include "domains/ranking/ranking_cloud.hpp"

#include <fmt/core.h>

#include "base/json.hpp"
#include "base/record_json.hpp"
#include "base/utf8.hpp"
#include "cloud/function_post.hpp"
#include "cloud/hosted_rows.hpp"

namespace mirevast::ranking {

namespace {

using Kind = RankingError::Kind;

// An indent of -1 writes no line breaks or padding, and non-ASCII letters stay unescaped. With the
// replace handler, invalid UTF-8 in a search text or alias becomes the replacement character; the
// default handler would throw.
std::string compact(const Json& body) {
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// T follows from the form, so the form passed decides which record the reply must match. Failures
// are sorted in order: no reply, a status other than 200, then a body that does not read.
template <typename T>
std::expected<T, RankingError> call_ranking_function(const cloud::CloudSettings& settings,
                                                     std::string_view access_token,
                                                     std::string_view action, std::string body,
                                                     const base::RecordForm<T>& form,
                                                     const net::HttpClient& client) {
  auto reply = cloud::post_to_function(
      settings, access_token, "/mirevast-ranking/" + std::string(action), std::move(body), client);
  if (!reply) {
    // A missing configuration carries no detail; every other post failure counts as unreachable
    // and keeps the transport's detail.
    if (reply.error().kind == cloud::FunctionPostFailure::Kind::not_configured) {
      return std::unexpected(RankingError{Kind::not_configured, {}});
    }
    return std::unexpected(RankingError{Kind::unreachable, reply.error().detail});
  }
  // Cleaned before the status is looked at, because both the refusal text and the JSON parsing
  // below use it.
  const std::string text = base::to_valid_utf8(reply->body);
  if (reply->status != 200) {
    return std::unexpected(
        read_ranking_error_body(static_cast<std::uint16_t>(reply->status), text));
  }
  auto value = cloud::read_answer_json(text);
  // Unreadable JSON and a record of the wrong shape end in the same expected with a text error, so
  // one branch below covers both.
  auto record = value ? base::parse_record_object(form, *value)
                      : std::expected<T, std::string>(std::unexpect, value.error());
  if (!record) {
    return std::unexpected(
        RankingError{Kind::unexpected, std::string(cloud::kMalformed) + record.error()});
  }
  return std::move(*record);
}

std::string error_message(std::string_view body) {
  const auto value = cloud::read_answer_json(body);
  // The order matters: at() throws for a missing key, so it runs only after the object and key
  // tests. {"error":"belegt"} gives belegt, while {"error":5} or a plain text page gives the whole
  // body.
  if (value && value->is_object() && value->contains("error") && value->at("error").is_string()) {
    return value->at("error").get<std::string>();
  }
  return std::string(body);
}

}  // namespace

// A second page of 25 without filters reads
// {"country":null,"limit":25,"offset":25,"period":"week","search":null}.
std::string board_body(const BoardQuery& query) {
  return compact(Json{{"country", or_null(query.country)},
                      {"limit", query.limit},
                      {"offset", query.offset},
                      {"period", query.period},
                      {"search", or_null(query.search)}});
}

std::string me_body(std::string_view period) {
  return compact(Json{{"period", period}});
}

// An unset field is sent as null, not left out, so changing just the alias still sends all three
// keys.
std::string profile_body(const ProfileChange& change) {
  return compact(Json{{"alias", or_null(change.alias)},
                      {"countryCode", or_null(change.country_code)},
                      {"visibility", or_null(change.visibility)}});
}

// A 401 drops the service's message, and 429 joins the 5xx range as unreachable. Whatever is left
// keeps its number in the detail: 503 is unreachable, 302 becomes unexpected with "HTTP 302: "
// before the message.
RankingError read_ranking_error_body(std::uint16_t status, std::string_view body) {
  std::string message = error_message(body);
  switch (status) {
    case 400:
    case 404:
      return {Kind::bad_request, std::move(message)};
    case 401:
      return {Kind::session_expired, {}};
    case 403:
      return {Kind::forbidden, std::move(message)};
    case 409:
      return {Kind::rejected, std::move(message)};
    case 429:
      return {Kind::unreachable, std::move(message)};
    default:
      break;
  }
  if (status >= 500 && status <= 599) {
    return {Kind::unreachable, std::move(message)};
  }
  return {Kind::unexpected, fmt::format("HTTP {}: {}", status, message)};
}

// This action takes no parameters, yet still posts an empty JSON object as its body.
std::expected<RankingSummary, RankingError> fetch_ranking_summary(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const net::HttpClient& client) {
  return call_ranking_function(settings, access_token, "summary", "{}", ranking_summary_form(),
                               client);
}

std::expected<RankingBoard, RankingError> fetch_ranking_board(const cloud::CloudSettings& settings,
                                                              std::string_view access_token,
                                                              const BoardQuery& query,
                                                              const net::HttpClient& client) {
  return call_ranking_function(settings, access_token, "board", board_body(query),
                               ranking_board_form(), client);
}

std::expected<RankingMe, RankingError> fetch_ranking_me(const cloud::CloudSettings& settings,
                                                        std::string_view access_token,
                                                        std::string_view period,
                                                        const net::HttpClient& client) {
  return call_ranking_function(settings, access_token, "me", me_body(period), ranking_me_form(),
                               client);
}

// The reply has the same form as fetch_ranking_me, so the caller gets the account's record after
// the save without a second request.
std::expected<RankingMe, RankingError> save_ranking_profile(const cloud::CloudSettings& settings,
                                                            std::string_view access_token,
                                                            const ProfileChange& change,
                                                            const net::HttpClient& client) {
  return call_ranking_function(settings, access_token, "save-profile", profile_body(change),
                               ranking_me_form(), client);
}

}  // namespace mirevast::ranking
