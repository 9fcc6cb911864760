#pragma once
// Structured log events: a level, a target (the module that logs), a message and named fields.
// Every line passes the redaction of log_redaction.hpp before it reaches the file.

#include <expected>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace mirevast::logging {

enum class Level { trace, debug, info, warn, error };

struct Field {
  std::string_view name;
  std::string value;
};

void log_event(Level level, std::string_view target, std::string_view message,
               std::initializer_list<Field> fields = {});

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

// Keeps the background writer alive; releasing it flushes what the writer still holds.
class LogGuard {
 public:
  LogGuard() = default;
  explicit LogGuard(std::shared_ptr<void> writer) : writer_(std::move(writer)) {}

 private:
  std::shared_ptr<void> writer_;
};

// Sets up the daily files in log_dir as the process-wide default, once.
// Fails with "log directory is writable" when the folder cannot be used.
std::expected<LogGuard, std::string> init_logging(const std::filesystem::path& log_dir);

}  // namespace mirevast::logging
