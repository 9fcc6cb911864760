#pragma once
// Takes secrets out of a text before it is written anywhere: private keys, tokens, bearer
// credentials and the values of secret-bearing keys. Used on every log line and on outside
// error bodies that may end up in a log or on screen.

#include <string>
#include <string_view>

namespace mirevast::logging {

// Applies the redaction rules in their fixed order, each replacing every match before the
// next runs. Invalid UTF-8 is first decoded lossily (U+FFFD), so every text gets redacted.
std::string redact_log_text(std::string_view text);

}  // namespace mirevast::logging
