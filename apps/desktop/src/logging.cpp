/*
 * Flattens an event into one text line for spdlog's default logger, which init_logging points at a
 * daily file. Events logged before that call go to whatever default logger spdlog has at the time.
 */
#include "logging.hpp"

#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/spdlog.h>

namespace mirevast::logging {

namespace {
spdlog::level::level_enum to_spdlog(Level level) {
  switch (level) {
    case Level::trace:
      return spdlog::level::trace;
    case Level::debug:
      return spdlog::level::debug;
    case Level::info:
      return spdlog::level::info;
    case Level::warn:
      return spdlog::level::warn;
    case Level::error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}
}  // namespace

void log_event(Level level, std::string_view target, std::string_view message,
               std::initializer_list<Field> fields) {
  std::string line(target);
  line += ": ";
  line += message;
  for (const auto& field : fields) {
    line += ' ';
    line += field.name;
    line += '=';
    line += field.value;
  }
  // The line is passed as an argument to a fixed format, so braces inside a message or value are
  // printed and not parsed.
  spdlog::log(to_spdlog(level), "{}", line);
}

std::expected<LogGuard, std::string> init_logging(const std::filesystem::path& log_dir) {
  try {
    // Rotates at 00:00, appends to an existing file instead of truncating it, and keeps 14 files.
    auto sink = std::make_shared<spdlog::sinks::daily_file_sink_mt>(
        (log_dir / "mirevast.log").string(), 0, 0, false, 14);
    auto logger = std::make_shared<spdlog::logger>("mirevast", sink);
    spdlog::set_default_logger(logger);
    // The guard shares ownership of the logger with spdlog's registry.
    return LogGuard(logger);
  } catch (const spdlog::spdlog_ex&) {
    return std::unexpected(std::string("log directory is writable"));
  }
}

}  // namespace mirevast::logging
