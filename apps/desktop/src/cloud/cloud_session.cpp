/*
 * Turns a `CloudSession` into the JSON text that is stored and back again, and supplies the clock
 * and expiry arithmetic for it. `session_text` and `read_session_text` must agree on the five
 * member names and their types, since a text that misses one reads as no session.
 */
#include "cloud/cloud_session.hpp"

#include <chrono>
#include <cstdint>
#include <limits>

#include "base/json_parse.hpp"

namespace mirevast::cloud {

namespace {

// Points into `object` instead of copying, so the result holds only while that tree lives and the
// member is unchanged. A missing member and one that is not a string both give null.
const std::string* text_member(const Json& object, const char* name) {
  auto found = object.find(name);
  return found != object.end() && found->is_string() ? &found->get_ref<const std::string&>()
                                                     : nullptr;
}

}  // namespace

std::int64_t unix_now() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t expiry_after(std::int64_t now, std::int64_t lifetime) {
  std::int64_t sum = 0;
  // Addition overflows only when both operands have the same sign, so the sign of `lifetime` alone
  // tells which edge was passed: a `now` of 1000 with the largest `lifetime` gives the maximum.
  if (__builtin_add_overflow(now, lifetime, &sum)) {
    return lifetime > 0 ? std::numeric_limits<std::int64_t>::max()
                        : std::numeric_limits<std::int64_t>::min();
  }
  return sum;
}

platform::SecretText session_text(const CloudSession& session) {
  Json stored = Json::object();
  stored["access_token"] = session.access_token.view();
  stored["refresh_token"] = session.refresh_token.view();
  stored["expires_at"] = session.expires_at;
  stored["user_id"] = session.user_id;
  stored["email"] = session.email;
  // With the `replace` handler, invalid UTF-8 in a member becomes a replacement character; the
  // default handler would throw here.
  std::string text = stored.dump(-1, ' ', false, Json::error_handler_t::replace);
  platform::SecretText secret = platform::SecretText::take(text);
  // The tree's own copies of the tokens are wiped too.
  platform::wipe_string(stored["access_token"].get_ref<std::string&>());
  platform::wipe_string(stored["refresh_token"].get_ref<std::string&>());
  return secret;
}

std::optional<CloudSession> read_session_text(std::string_view text) {
  auto value = base::parse_json(text);
  if (!value || !value->is_object()) {
    return std::nullopt;
  }
  const std::string* access = text_member(*value, "access_token");
  const std::string* refresh = text_member(*value, "refresh_token");
  const std::string* user = text_member(*value, "user_id");
  const std::string* email = text_member(*value, "email");
  auto expiry = value->find("expires_at");
  // The parser keeps non-negative integers as unsigned, so 9223372036854775808 passes the integer
  // test but would turn negative when read as `int64_t`; the last condition refuses it. A fraction
  // such as 1.5 fails the integer test.
  if (!access || !refresh || !user || !email || expiry == value->end() ||
      !expiry->is_number_integer() ||
      (expiry->is_number_unsigned() && expiry->get<std::uint64_t>() > INT64_MAX)) {
    return std::nullopt;
  }
  CloudSession session;
  session.access_token = platform::SecretText(*access);
  session.refresh_token = platform::SecretText(*refresh);
  session.expires_at = expiry->get<std::int64_t>();
  session.user_id = *user;
  session.email = *email;
  // `access` and `refresh` point at these very strings, so the wipe has to come after the session
  // is filled.
  platform::wipe_string((*value)["access_token"].get_ref<std::string&>());
  platform::wipe_string((*value)["refresh_token"].get_ref<std::string&>());
  return session;
}

}  // namespace mirevast::cloud
