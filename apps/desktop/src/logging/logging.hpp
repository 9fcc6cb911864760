#pragma once
// Structured log events: a level, a target (the module that logs), a message and named fields,
// plus the spans entered on the logging thread. Every line passes the redaction of
// log_redaction.hpp and the escaping and cap of safe_log_line.hpp before a background thread
// appends it to the day's file.

#include <expected>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mirevast::logging {

enum class Level { trace, debug, info, warn, error };

struct Field {
  std::string_view name;
  std::string value;
};

void log_event(Level level, std::string_view target, std::string_view message,
               std::span<const Field> fields);

inline void log_event(Level level, std::string_view target, std::string_view message,
                      std::initializer_list<Field> fields = {}) {
  log_event(level, target, message, std::span<const Field>(fields.begin(), fields.size()));
}

inline void info(std::string_view target, std::string_view message,
                 std::initializer_list<Field> fields = {}) {
  log_event(Level::info, target, message, fields);
}
inline void warn(std::string_view target, std::string_view message,
                 std::initializer_list<Field> fields = {}) {
  log_event(Level::warn, target, message, fields);
}
inline void error(std::string_view target, std::string_view message,
                  std::initializer_list<Field> fields = {}) {
  log_event(Level::error, target, message, fields);
}
inline void debug(std::string_view target, std::string_view message,
                  std::initializer_list<Field> fields = {}) {
  log_event(Level::debug, target, message, fields);
}

// Whether an event at this level would be written (cheap; lets callers skip building fields).
bool enabled(Level level);

// Keeps the background writer alive; releasing it writes out what the queue still holds and
// stops logging for the rest of the process.
class LogGuard {
 public:
  LogGuard() = default;
  explicit LogGuard(std::shared_ptr<void> writer) : writer_(std::move(writer)) {}

 private:
  std::shared_ptr<void> writer_;
};

// The lowest level written for a filter text in spdlog's SPDLOG_LEVEL form ("debug",
// "info,mirevast=trace"); nullopt when nothing is written ("off"). Unset or unparsable: info.
std::optional<Level> parse_level_filter(std::optional<std::string_view> value);

// Sets up the daily files in log_dir as the process-wide default, once; a second call aborts.
// Fails with "log directory is writable" when the folder cannot be used.
std::expected<LogGuard, std::string> init_logging(const std::filesystem::path& log_dir);

}  // namespace mirevast::logging
