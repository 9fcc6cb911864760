#pragma once
// A reply body as text by the character set its content type names ("text/plain;
// charset=ISO-8859-1"), through ICU's converters; UTF-8 when it names none or one ICU does not
// know. Invalid sequences become U+FFFD, so the text is always valid UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace mirevast::research {

// The charset parameter of a content type, unquoted; none when it has none.
std::optional<std::string> content_type_charset(std::string_view content_type);

std::string decode_reply_text(std::string_view body, std::optional<std::string_view> content_type);

}  // namespace mirevast::research
