#pragma once
// The sign-in return link "mirevast://auth/complete?ticket=…&error=…&state=…" that the browser
// opens at the end of a shop sign-in, and its road to the page: each return link of a start or
// a second start whose state names a pending start of this run becomes one event
// "shopify-auth://deep-link" {"ticket", "error"}; any other return link is refused with a
// warning, and a link list holding something that is not a URL is dropped whole.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "domains/shop_sign_in/pending_logins.hpp"
#include "runtime/events.hpp"

namespace mirevast::shop_sign_in {

inline constexpr std::string_view kShopAuthEvent = "shopify-auth://deep-link";

// What the query says; the last value of a key counts, none when the key is absent.
struct AuthReturn {
  std::optional<std::string> ticket;
  std::optional<std::string> error;
  std::optional<std::string> state;
};

// Whether the text is a URL at all: a scheme, ":", and a well-formed authority after "//".
bool is_url(std::string_view text);

// None unless the scheme is "mirevast" (any case), the host exactly "auth" and the path exactly
// "/complete"; user, password, port and fragment are not looked at.
std::optional<AuthReturn> read_auth_return_link(std::string_view url);

// The state a browser sign-in sends along: on a profile other than the default one it names the
// profile first ("<profile>.<random>"), so that its return link, which the desktop opens with a
// new start, is handed to that profile's program.
std::string sign_in_state(std::optional<std::string_view> profile, std::string_view random);

// The profile a sign-in return link's state names; none for the default profile's links and for
// any other text.
std::optional<std::string> profile_named_by(std::string_view url);

// {"ticket", "error"}, both always written, null when absent.
Json shop_auth_event_payload(const AuthReturn& link);

void forward_auth_deep_links(std::span<const std::string> links, PendingLogins& pending,
                             runtime::EventSink& events);

}  // namespace mirevast::shop_sign_in
