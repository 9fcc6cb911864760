#pragma once
// Text made safe for HTML element content and attribute values in double quotes: "&", "<", ">"
// and the double quote become entities, in that order; single quotes stay.

#include <string>
#include <string_view>

namespace mirevast::base {

std::string escape_html(std::string_view text);

}  // namespace mirevast::base
