#pragma once
// A LogSink for the provider tests: keeps every event, and can stand in for the app's
// redaction of free text.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ai_diru/log_sink.hpp"

namespace mirevast::test {

struct RecordedEvent {
  ai::LogLevel level;
  std::string target;
  std::string message;
  std::map<std::string, std::string> fields;
};

class RecordingLog {
 public:
  // redact_word, when given, is replaced by "[REDACTED]" in error bodies.
  ai::LogSink sink(std::string redact_word = "") {
    ai::LogSink log;
    log.write = [this](ai::LogLevel level, std::string_view target, std::string_view message,
                       std::span<const ai::LogField> fields) {
      RecordedEvent event{level, std::string(target), std::string(message), {}};
      for (const auto& field : fields) {
        event.fields[std::string(field.name)] = std::string(field.value);
      }
      const std::lock_guard lock(mutex_);
      events_.push_back(std::move(event));
    };
    if (!redact_word.empty()) {
      log.redact = [redact_word](std::string_view text) {
        std::string out(text);
        for (auto at = out.find(redact_word); at != std::string::npos;
             at = out.find(redact_word, at)) {
          out.replace(at, redact_word.size(), "[REDACTED]");
        }
        return out;
      };
    }
    return log;
  }

  std::vector<RecordedEvent> events() const {
    const std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedEvent> events_;
};

}  // namespace mirevast::test
