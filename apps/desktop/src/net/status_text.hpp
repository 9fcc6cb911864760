#pragma once
// An HTTP status in words, for the messages and logs that name one: HTTP/2 answers carry no
// reason phrase, so the registered phrases are kept here rather than taken from the answer.

#include <cstdint>
#include <string>

namespace mirevast::net {

// "429 Too Many Requests"; the number alone for a status without a registered phrase.
std::string http_status_text(std::uint16_t status);

// The same, with "<unknown status code>" after the number where no phrase is registered, for
// the messages that always name the status in words.
std::string http_status_line(std::uint16_t status);

}  // namespace mirevast::net
