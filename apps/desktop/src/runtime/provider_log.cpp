/*
 * Adapts the provider clients' log sink to the logging module through two callbacks without
 * captures, so the sink depends on no object's lifetime.
 */
#include "runtime/provider_log.hpp"

#include <vector>

#include "logging/log_redaction.hpp"
#include "logging/logging.hpp"

namespace mirevast::runtime {

ai::LogSink provider_log_sink() {
  ai::LogSink sink;
  sink.write = [](ai::LogLevel level, std::string_view target, std::string_view message,
                  std::span<const ai::LogField> fields) {
    std::vector<logging::Field> converted;
    converted.reserve(fields.size());
    for (const auto& field : fields) {
      // The value is copied into a string of its own, while the name is handed over as it is.
      converted.push_back({field.name, std::string(field.value)});
    }
    // Levels other than warn are all written as debug.
    logging::log_event(level == ai::LogLevel::warn ? logging::Level::warn : logging::Level::debug,
                       target, message, converted);
  };
  sink.redact = [](std::string_view text) { return logging::redact_log_text(text); };
  return sink;
}

}  // namespace mirevast::runtime
