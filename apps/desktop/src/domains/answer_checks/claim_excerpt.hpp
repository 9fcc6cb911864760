#pragma once
// The assistant's own wording around the place where a claimed number or word occurs, short
// enough to quote back to the model.

#include <string>
#include <string_view>

namespace mirevast::answer_checks {

// From 61 characters before the needle's first case-insensitive match to 120 after it, trimmed,
// line breaks as spaces. A number needle ("12500") is also found as written with separators
// ("12.500"); a needle not found at all gives the start of the content.
std::string excerpt_around(std::string_view content, std::string_view needle);

}  // namespace mirevast::answer_checks
