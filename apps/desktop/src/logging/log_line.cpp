/*
 * Lays out a log line as plain text. append_field is shared with the span rendering, so fields
 * look the same in spans and at the end of a line.
 */
#include "logging/log_line.hpp"

#include "base/rfc3339_time.hpp"

namespace mirevast::logging {

namespace {

std::string_view level_text(Level level) {
  switch (level) {
    case Level::trace:
      return "TRACE";
    case Level::debug:
      return "DEBUG";
    case Level::info:
      // Padded to five characters like the others, so the targets or spans after it line up.
      return " INFO";
    case Level::warn:
      return " WARN";
    case Level::error:
      return "ERROR";
  }
  return "ERROR";
}

// The value a b is written as "a b"; one that already contains a double quote is written as it
// stands, blanks or not.
bool needs_quotes(std::string_view value) {
  return value.find_first_of(" \t") != std::string_view::npos &&
         value.find('"') == std::string_view::npos;
}

}  // namespace

void append_field(std::string& line, const Field& field) {
  line += field.name;
  line += '=';
  if (needs_quotes(field.value)) {
    line += '"';
    line += field.value;
    line += '"';
  } else {
    line += field.value;
  }
}

std::string format_log_line(std::chrono::system_clock::time_point time, Level level,
                            std::string_view spans, std::string_view target,
                            std::string_view message, std::span<const Field> fields) {
  std::string line = base::format_utc(time, {.zone_letter = true, .microseconds = true});
  line += ' ';
  line += level_text(level);
  line += ' ';
  // Without an entered span the separator is left out too, and the target follows the level
  // directly.
  if (!spans.empty()) {
    line += spans;
    line += ": ";
  }
  line += target;
  line += ": ";
  line += message;
  for (const Field& field : fields) {
    line += ' ';
    append_field(line, field);
  }
  return line;
}

}  // namespace mirevast::logging
