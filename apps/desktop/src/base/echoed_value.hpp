#pragma once
// A value from outside as a refusal may show it: without the characters that move a terminal's
// cursor, break a line or turn text around (C0, DEL, C1, U+2028, U+2029 and the bidirectional
// controls), valid UTF-8, and at most kLongestEcho characters, so that a refusal stays one short
// line whatever was sent. A name kept from outside loses the same characters, uncut.

#include <cstddef>
#include <string>
#include <string_view>

namespace mirevast::base {

inline constexpr std::size_t kLongestEcho = 80;

// C0 controls, DEL, C1 controls, the line and paragraph separators and the bidirectional
// embeddings, overrides and isolates.
bool is_control_character(char32_t c);

// Whether the text holds one of them; meant for valid UTF-8.
bool has_control_characters(std::string_view text);

// Invalid sequences as U+FFFD and control characters dropped, nothing cut: a name from outside
// that is stored and shown again can neither break a line nor turn around what follows it.
std::string without_control_characters(std::string_view text);

// The same, cut to kLongestEcho characters with "…" in place of the rest.
std::string echoed_value(std::string_view text);

}  // namespace mirevast::base
