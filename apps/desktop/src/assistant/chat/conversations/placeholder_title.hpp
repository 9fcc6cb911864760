#pragma once
// Whether a stored conversation title is still a stand-in rather than a name: empty, one of the
// defaults older versions stored, or without any letter or digit (raw punctuation).

#include <string_view>

namespace mirevast::chat {

// White space at the ends is ignored; "Untitled" and "Neue Unterhaltung" match case-sensitively.
bool is_placeholder_title(std::string_view title);

}  // namespace mirevast::chat
