#pragma once
// Outside text as the calendar shows it back to the user (a refused value, the title of a skipped
// series): one line, each control character a blank, at most 80 characters, so that no file,
// feed or caller can put a terminal sequence or a megabyte into a message.

#include <string>
#include <string_view>

namespace mirevast::calendar {

std::string shown_text(std::string_view text);

}  // namespace mirevast::calendar
