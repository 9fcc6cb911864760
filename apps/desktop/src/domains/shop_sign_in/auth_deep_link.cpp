/*
 * Splits a return link into its pieces, reads ticket, error and state from the query, and emits an
 * event for a link whose state PendingLogins accepts. The link checks all go through split_url, so
 * is_url, read_auth_return_link and profile_named_by agree on what a URL is. sign_in_state writes
 * the profile prefix that profile_named_by reads back, so the two must keep the same layout.
 */
#include "domains/shop_sign_in/auth_deep_link.hpp"

#include <algorithm>
#include <cctype>

#include "base/form_query.hpp"
#include "base/json.hpp"
#include "logging/logging.hpp"
#include "runtime/identity.hpp"

namespace mirevast::shop_sign_in {

namespace {

constexpr std::string_view kTarget = "mirevast::shop_sign_in::auth_deep_link";
// A profile's name (runtime::profile_hash) and what follows it in a state.
constexpr std::size_t kProfileNameLength = 32;
constexpr char kAfterProfile = '.';

// Host, path and query are views into the text that was split and must not outlive it; the scheme
// is a copy because it is lowered. The host is none without "//", the query none without "?".
struct UrlPieces {
  std::string scheme;  // lower case
  std::optional<std::string_view> host;
  std::string_view path;
  std::optional<std::string_view> query;
};

bool is_scheme_char(char c) {
  // The cast is needed because isalnum is undefined for a negative char.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

// Host and port of an authority, user information dropped; none when the port is not a number.
std::optional<std::string_view> host_of(std::string_view authority) {
  // The last "@" ends the user information, so "a@b@auth" gives "auth".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  if (authority.starts_with('[') && authority.find(']') == std::string_view::npos) {
    return std::nullopt;
  }
  // A colon with a "]" after it belongs to a bracketed address: "[::1]" comes back whole,
  // "[::1]:80" as "[::1]".
  const auto colon = authority.rfind(':');
  if (colon == std::string_view::npos || authority.find(']', colon) != std::string_view::npos) {
    return authority;
  }
  const std::string_view port = authority.substr(colon + 1);
  // An empty port passes, as all_of holds for no characters: "auth:" gives "auth".
  if (!std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return authority.substr(0, colon);
}

// The pieces of an absolute URL, split as the URL standard does for a scheme without special
// rules; none for a text that is no URL.
std::optional<UrlPieces> split_url(std::string_view text) {
  const auto colon = text.find(':');
  // The colon tests come first: they rule out an empty text before text[0] is read, and a missing
  // colon before it is used as an offset.
  if (colon == 0 || colon == std::string_view::npos ||
      std::isalpha(static_cast<unsigned char>(text[0])) == 0 ||
      !std::all_of(text.begin(), text.begin() + colon, is_scheme_char)) {
    return std::nullopt;
  }
  UrlPieces pieces;
  std::ranges::transform(text.substr(0, colon), std::back_inserter(pieces.scheme),
                         [](char c) { return static_cast<char>(std::tolower(c)); });
  std::string_view rest = text.substr(colon + 1);
  // The fragment goes before the query is looked for, so a "?" inside it does not count: "a:b#c?d"
  // has the path "b" and no query.
  if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
    rest = rest.substr(0, hash);
  }
  if (const auto question = rest.find('?'); question != std::string_view::npos) {
    pieces.query = rest.substr(question + 1);
    rest = rest.substr(0, question);
  }
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const auto slash = rest.find('/');
    pieces.host = host_of(rest.substr(0, slash));
    if (!pieces.host) {
      return std::nullopt;
    }
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
  }
  pieces.path = rest;
  return pieces;
}

AuthReturn read_query(std::string_view query) {
  AuthReturn link;
  for (auto& [key, value] : base::form_query_pairs(query)) {
    if (key == "ticket") {
      link.ticket = std::move(value);
    } else if (key == "error") {
      link.error = std::move(value);
    } else if (key == "state") {
      link.state = std::move(value);
    }
  }
  return link;
}

}  // namespace

bool is_url(std::string_view text) {
  return split_url(text).has_value();
}

std::optional<AuthReturn> read_auth_return_link(std::string_view url) {
  const auto pieces = split_url(url);
  // A host that is none compares unequal to "auth", so "mirevast:/complete" is refused as well.
  if (!pieces || pieces->scheme != runtime::kDeepLinkScheme || pieces->host != "auth" ||
      pieces->path != "/complete") {
    return std::nullopt;
  }
  // A link without a query still counts as a return link, with ticket, error and state all none.
  return read_query(pieces->query.value_or(std::string_view{}));
}

std::string sign_in_state(std::optional<std::string_view> profile, std::string_view random) {
  if (!profile) {
    return std::string(random);
  }
  return std::string(*profile) + kAfterProfile + std::string(random);
}

std::optional<std::string> profile_named_by(std::string_view url) {
  const auto link = read_auth_return_link(url);
  // The shortest state that names a profile has 34 characters: 32 for the name, the dot and one
  // more. The size is tested before the index, which would otherwise run past a short state.
  if (!link || !link->state || link->state->size() <= kProfileNameLength + 1 ||
      (*link->state)[kProfileNameLength] != kAfterProfile) {
    return std::nullopt;
  }
  const std::string name = link->state->substr(0, kProfileNameLength);
  // Only lower-case hex digits pass, so a caller never gets a name with a path separator or a dot
  // in it.
  if (!std::ranges::all_of(
          name, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); })) {
    return std::nullopt;
  }
  return name;
}

Json shop_auth_event_payload(const AuthReturn& link) {
  Json payload = Json::object();
  payload["ticket"] = or_null(link.ticket);
  payload["error"] = or_null(link.error);
  return payload;
}

void forward_auth_deep_links(std::span<const std::string> links, PendingLogins& pending,
                             runtime::EventSink& events) {
  // Runs over the whole list before the first link is handled, so a list that is dropped has
  // emitted no event and used up no pending start.
  if (!std::ranges::all_of(links, [](const std::string& link) { return is_url(link); })) {
    return;
  }
  for (const std::string& url : links) {
    auto link = read_auth_return_link(url);
    if (!link) {
      continue;
    }
    // accept_return uses up the state's single return, so the same link given twice emits one
    // event and then one warning. The ticket is copied into the call because the payload below
    // still needs it.
    if (!link->state || !pending.accept_return(*link->state, link->ticket)) {
      logging::warn(kTarget, "refused a sign-in return link that no pending sign-in started");
      continue;
    }
    events.emit(kShopAuthEvent, shop_auth_event_payload(*link));
  }
}

}  // namespace mirevast::shop_sign_in
