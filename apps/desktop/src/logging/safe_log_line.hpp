#pragma once
// The form in which a redacted line reaches the file: control characters escaped, so no value
// can start a line of its own or steer a terminal, and the length capped, so no single event
// can fill the disk.

#include <cstddef>
#include <string>
#include <string_view>

namespace mirevast::logging {

// The longest text of one line; with its line end it stays within 8 KiB.
inline constexpr std::size_t kLongestLogLine = 8 * 1024 - 1;
// Ends a line that was cut at kLongestLogLine: "…[cut]".
inline constexpr std::string_view kLogLineCutMarker = "\xE2\x80\xA6[cut]";

// Writes line feed, carriage return and tab as \n, \r and \t, every other control character
// (C0, DEL, C1) as \u00XX; a line longer than kLongestLogLine is cut between two characters
// and ends in kLogLineCutMarker. Runs after the redaction, which must see the raw text.
std::string safe_log_line(std::string_view line);

}  // namespace mirevast::logging
