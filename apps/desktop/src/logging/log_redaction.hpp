#pragma once
// Takes secrets out of a text before it is written anywhere: private keys, tokens, bearer
// credentials and the values of secret-bearing keys. Used on every log line and on outside
// error bodies that may end up in a log or on screen.

#include <cstddef>
#include <string>
#include <string_view>

namespace mirevast::logging {

// Applies the redaction rules in their fixed order, each replacing every match before the
// next runs. Invalid UTF-8 is first decoded lossily (U+FFFD), so every text gets redacted.
std::string redact_log_text(std::string_view text);

inline constexpr std::size_t kLongestOutsideText = 2048;

// A text from outside (an error body, a redirect's value) as the user may read it: valid UTF-8,
// redacted, cut to kLongestOutsideText bytes on a character boundary.
std::string outside_text(std::string_view text);

}  // namespace mirevast::logging
