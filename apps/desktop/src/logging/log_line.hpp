#pragma once
// The layout of one log line: time (UTC, microseconds), level, the entered spans, the target,
// the message and the fields, e.g.
//   2026-12-16T21:00:00.123456Z  INFO flow{flow=chat_turn correlation_id=…}: mirevast::lib: …

#include <chrono>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "logging/logging.hpp"

namespace mirevast::logging {

// Appends name=value; a value with blanks goes in double quotes unless it holds one itself
// (escaping would hide quoted secrets from the redaction rules).
void append_field(std::string& line, const Field& field);

std::string format_log_line(std::chrono::system_clock::time_point time, Level level,
                            std::string_view spans, std::string_view target,
                            std::string_view message, std::span<const Field> fields);

inline std::string format_log_line(std::chrono::system_clock::time_point time, Level level,
                                   std::string_view spans, std::string_view target,
                                   std::string_view message, std::initializer_list<Field> fields) {
  return format_log_line(time, level, spans, target, message,
                         std::span<const Field>(fields.begin(), fields.size()));
}

}  // namespace mirevast::logging
