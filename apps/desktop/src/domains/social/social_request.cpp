/*
 * Sends a platform request and sorts the outcome into a JSON object or a SocialError, then offers
 * typed readers for that object. Control runs from the transport result through the status to the
 * parsed body, and the first check that fails decides the error. The readers report a wrong type
 * as the same unreadable answer that a malformed body gives. Because sending wipes the request, a
 * caller has to build a new one for another attempt.
 */
#include "domains/social/social_request.hpp"

#include "base/json_parse.hpp"
#include "base/record_json.hpp"
#include "logging/log_redaction.hpp"
#include "logging/logging.hpp"

namespace mirevast::social {

namespace {

constexpr std::string_view kTarget = "mirevast::social";
constexpr std::uint64_t kRateLimitSeconds = 2;

// Null means the key is absent; a member whose value is JSON null still gives a pointer, so
// callers test for both. The pointer leads into the object and lasts only as long as it does.
const Json* member(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// Clears values only; the names of headers and parameters stay.
void wipe_request(net::HttpRequest& request) {
  platform::wipe_string(request.url);
  platform::wipe_string(request.secret_body);
  for (net::SecretHeader& header : request.secret_headers) {
    platform::wipe_string(header.value);
  }
  for (net::SecretParameter& parameter : request.secret_query) {
    platform::wipe_string(parameter.value);
  }
}

}  // namespace

SocialError social_transport_error(const net::HttpError& error) {
  switch (error.kind) {
    case net::HttpErrorKind::timeout:
    case net::HttpErrorKind::deadline:
      return network_error("Zeitüberschreitung bei der Verbindung.");
    case net::HttpErrorKind::connect:
      return network_error("Verbindung fehlgeschlagen (keine Netzwerkverbindung?).");
    case net::HttpErrorKind::too_large:
      return network_error(std::string(net::kAnswerTooLargeText));
    default:
      return network_error("Netzwerkfehler.");
  }
}

SocialError unreadable_answer() {
  return network_error(std::string(kUnreadableAnswerText));
}

SocialResult<Json> send_social_request(net::HttpRequest& request, std::string_view context) {
  auto answer = net::general_http_client().send(request);
  // Placed before the first return, so the secrets are cleared whether the request failed, was
  // refused or succeeded.
  wipe_request(request);
  if (!answer) {
    return std::unexpected(social_transport_error(answer.error()));
  }
  // Has to come before the range check, which would otherwise turn 429 into a plain API error
  // without a retry time. A 302 does fall into that range and becomes an API error.
  if (answer->status == 429) {
    return std::unexpected(rate_limited_error(kRateLimitSeconds));
  }
  if (answer->status < 200 || answer->status > 299) {
    // The platform's body is for the log; the user reads what failed.
    logging::warn(kTarget, "the platform refused a request",
                  {{"context", std::string(context)},
                   {"status", std::to_string(answer->status)},
                   {"body", logging::outside_text(answer->body)}});
    return std::unexpected(
        api_error(static_cast<std::uint16_t>(answer->status), std::string(context) + "."));
  }
  auto value = base::parse_json(answer->body, {.refuse_duplicate_members = true});
  // Valid JSON is not enough: an array such as [] is refused too, since the readers look members
  // up by key.
  if (!value || !value->is_object()) {
    return std::unexpected(unreadable_answer());
  }
  return std::move(*value);
}

// Takes the whole result, so the outcome of send_social_request can be passed straight in and its
// error comes back unchanged.
SocialResult<platform::SecretText> take_access_token(SocialResult<Json> answer) {
  MIREVAST_TRY(Json token, std::move(answer));
  MIREVAST_TRY(std::string access_token, required_text_member(token, "access_token"));
  auto secret = platform::SecretText::take(access_token);
  // get_ref reaches the string inside the JSON value, where a copy would leave the original in
  // memory. It requires a string, which required_text_member has already established.
  platform::wipe_string(token["access_token"].get_ref<std::string&>());
  return secret;
}

// Null counts as a wrong type here, but an empty string is accepted.
SocialResult<std::string> required_text_member(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr || !value->is_string()) {
    return std::unexpected(unreadable_answer());
  }
  return value->get<std::string>();
}

// Missing and null both give an empty optional, while a value such as 5 is an error and is not
// converted to text.
SocialResult<std::optional<std::string>> optional_text_member(const Json& object,
                                                              std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr || value->is_null()) {
    return std::nullopt;
  }
  if (!value->is_string()) {
    return std::unexpected(unreadable_answer());
  }
  return value->get<std::string>();
}

SocialResult<std::optional<std::int64_t>> optional_count_member(const Json& object,
                                                                std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr || value->is_null()) {
    return std::nullopt;
  }
  // Absence was settled above, so a failure here means the value is present but no usable integer,
  // and it is reported instead of being treated as no count.
  auto number = base::read_json_int64(*value);
  if (!number) {
    return std::unexpected(unreadable_answer());
  }
  return *number;
}

// Success can hold a null pointer, so callers check the result first and the pointer second. The
// pointer refers into the given object, which must outlive it.
SocialResult<const Json*> optional_object_member(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr || value->is_null()) {
    return nullptr;
  }
  if (!value->is_object()) {
    return std::unexpected(unreadable_answer());
  }
  return value;
}

}  // namespace mirevast::social
