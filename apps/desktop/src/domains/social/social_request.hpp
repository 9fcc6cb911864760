#pragma once
// The one request step of both platform clients, and the readers of their answers. A request
// goes out once, carries its token or app secret as a secret of the request (so only where a
// secret may go), is never redirected (a 3xx is an answer like any other error status) and its
// address is never logged, since Meta's code exchange carries the app secret in its query. Once
// it went, what it carried is wiped: the access token in its "Authorization" header, the app
// secret in the code exchange's query or body, and the address.
//
// 429 is the rate limit with 2 seconds, whatever the headers say; 2xx is read as one JSON
// object (a member given twice makes it unreadable); every other status is the API error with
// the context and the body, which arrives from outside and is therefore made valid UTF-8, freed
// of anything that looks like a secret and cut to 2 KB before anyone reads it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "domains/social/social_error.hpp"
#include "net/http_client.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::social {

inline constexpr std::string_view kUnreadableAnswerText =
    "Antwort konnte nicht gelesen werden (unerwartetes Format).";
SocialError social_transport_error(const net::HttpError& error);
SocialError unreadable_answer();

// The 2xx answer's JSON object. The request's address and secrets are wiped.
SocialResult<Json> send_social_request(net::HttpRequest& request, std::string_view context);

// The "access_token" of a token answer as a secret; the answer's own copy is overwritten.
SocialResult<platform::SecretText> take_access_token(SocialResult<Json> answer);

// The members of an answer object, by the client's rules: a required member must be there with
// its type, an optional one may be missing or null; counts are JSON integers within 64 bits.
SocialResult<std::string> required_text_member(const Json& object, std::string_view key);
SocialResult<std::optional<std::string>> optional_text_member(const Json& object,
                                                              std::string_view key);
SocialResult<std::optional<std::int64_t>> optional_count_member(const Json& object,
                                                                std::string_view key);
// Absent, null or an object; anything else is unreadable.
SocialResult<const Json*> optional_object_member(const Json& object, std::string_view key);

}  // namespace mirevast::social
