#pragma once
// One conditional GET of a subscribed feed: https only, also for every redirect (at most 10, to
// any host), 20 seconds for the whole exchange and a 32 MiB body. A failure is a fixed German
// text; the feed address, and libcurl's text that names its host, never reach it.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "domains/calendar/subscription_store.hpp"

namespace mirevast::calendar {

struct FeedNotModified {};

struct FeedFetched {
  std::string body;  // valid UTF-8: broken sequences replaced
  FeedValidators validators;
};

using FeedFetch = std::variant<FeedNotModified, FeedFetched>;

std::expected<FeedFetch, std::string> fetch_calendar_feed(std::string_view url,
                                                          const FeedValidators& validators);

}  // namespace mirevast::calendar
