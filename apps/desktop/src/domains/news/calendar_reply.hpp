#pragma once
// Reading the economic calendar's reply body: {"economicCalendar": [event, …]}, each event an
// object (or an array of its seven values in order). Keys match exactly and may not repeat;
// one bad event fails the whole reply, nothing is skipped.

#include <optional>
#include <string_view>
#include <vector>

#include "domains/news/economic_event.hpp"

namespace mirevast::news {

// None when the body is not such a reply. A missing list is an empty one; a null list is not.
std::optional<std::vector<RawEvent>> read_calendar_reply(std::string_view body);

}  // namespace mirevast::news
