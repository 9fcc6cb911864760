#pragma once
// Where the provider clients write their log events. The application plugs in its own logger
// and its redaction of free text; without them nothing is written.

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace mirevast::ai {

enum class LogLevel { debug, warn };

struct LogField {
  std::string_view name;
  std::string_view value;
};

struct LogSink {
  std::function<void(LogLevel level, std::string_view target, std::string_view message,
                     std::span<const LogField> fields)>
      write;
  // Masks secrets in text that came from a peer (an error body may echo a key).
  std::function<std::string(std::string_view text)> redact;

  void emit(LogLevel level, std::string_view target, std::string_view message,
            std::span<const LogField> fields) const {
    if (write) {
      write(level, target, message, fields);
    }
  }
};

// An error body as it may go into a log: redacted first (so a secret cut in half by the cap
// cannot slip past the redaction), then cut to kLoggedBodyLimit bytes on a character border.
constexpr std::size_t kLoggedBodyLimit = 512;
std::string loggable_body(const LogSink& sink, std::string_view body);

}  // namespace mirevast::ai
