#include "logging/logging.hpp"

#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/details/thread_pool.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "base/unicode_space.hpp"
#include "logging/log_file_sink.hpp"
#include "logging/log_line.hpp"
#include "logging/log_redaction.hpp"
#include "logging/log_span.hpp"
#include "logging/safe_log_line.hpp"

namespace mirevast::logging {

namespace {

constexpr std::string_view kLoggerName = "mirevast";
// Every slot is allocated up front, a few hundred bytes each. A start logs a handful of lines;
// a burst beyond the queue makes the logging threads wait for the writer, never loses a line.
constexpr std::size_t kQueueSize = 128;
// Lowest level value that nothing reaches: logging off (before set-up, after the guard).
constexpr int kOff = static_cast<int>(Level::error) + 1;

std::atomic<int> threshold{kOff};
std::atomic<bool> installed{false};
std::atomic<std::shared_ptr<spdlog::logger>> current_logger;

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
  return spdlog::level::err;
}

// Our levels for spdlog's; nullopt for levels above ours (critical, off).
std::optional<Level> from_spdlog(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace:
      return Level::trace;
    case spdlog::level::debug:
      return Level::debug;
    case spdlog::level::info:
      return Level::info;
    case spdlog::level::warn:
      return Level::warn;
    case spdlog::level::err:
      return Level::error;
    default:
      return std::nullopt;
  }
}

std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

// The background writer: the queue's thread and the logger in front of it. Dropping it
// stops logging and joins the thread once the queue is written out.
struct Writer {
  std::shared_ptr<spdlog::details::thread_pool> pool;
  std::shared_ptr<spdlog::async_logger> logger;

  ~Writer() {
    threshold.store(kOff);
    current_logger.store(nullptr);
    logger.reset();
    pool.reset();  // drains the queue in order, then joins the writer thread
  }
};

}  // namespace

bool enabled(Level level) {
  return static_cast<int>(level) >= threshold.load();
}

void log_event(Level level, std::string_view target, std::string_view message,
               std::span<const Field> fields) {
  if (!enabled(level)) {
    return;
  }
  const auto logger = current_logger.load();
  if (!logger) {
    return;
  }
  const auto now = std::chrono::system_clock::now();
  // Redacted before escaping, so the rules see line breaks and blanks as they were logged.
  const std::string line = safe_log_line(
      redact_log_text(format_log_line(now, level, entered_spans_text(), target, message, fields)));
  // The same time stamp decides the day's file, so line and file always agree.
  logger->log(now, spdlog::source_loc{}, to_spdlog(level),
              spdlog::string_view_t(line.data(), line.size()));
}

// Follows spdlog's own reading of SPDLOG_LEVEL: comma-separated entries, either a level for
// every logger or logger=level; unknown level names are skipped.
std::optional<Level> parse_level_filter(std::optional<std::string_view> value) {
  if (!value || value->empty() || value->size() > 512) {
    return Level::info;
  }
  std::optional<spdlog::level::level_enum> global;
  std::optional<spdlog::level::level_enum> ours;
  std::istringstream entries{std::string(*value)};
  std::string entry;
  while (std::getline(entries, entry, ',')) {
    const auto equals = entry.find('=');
    const std::string name = equals == std::string::npos
                                 ? ""
                                 : std::string(base::trim_white_space(entry.substr(0, equals)));
    const std::string level_name = lower(std::string(
        base::trim_white_space(equals == std::string::npos ? entry : entry.substr(equals + 1))));
    const auto level = spdlog::level::from_str(level_name);
    if (level == spdlog::level::off && level_name != "off") {
      continue;
    }
    if (name.empty()) {
      global = level;
    } else if (name == kLoggerName) {
      ours = level;
    }
  }
  const auto chosen = ours ? ours : global;
  return chosen ? from_spdlog(*chosen) : Level::info;
}

std::expected<LogGuard, std::string> init_logging(const std::filesystem::path& log_dir) {
  if (installed.exchange(true)) {
    std::fputs("logging is installed twice\n", stderr);
    std::abort();
  }
  auto sink = DailyLogFileSink::open(log_dir);
  if (!sink) {
    installed.store(false);
    return std::unexpected(sink.error());
  }
  const char* variable = std::getenv("SPDLOG_LEVEL");
  const auto filter =
      parse_level_filter(variable ? std::optional<std::string_view>(variable) : std::nullopt);

  auto writer = std::make_shared<Writer>();
  try {
    writer->pool = std::make_shared<spdlog::details::thread_pool>(kQueueSize, 1);
    // A full queue makes the logging thread wait rather than lose lines.
    writer->logger = std::make_shared<spdlog::async_logger>(
        std::string(kLoggerName), *sink, writer->pool, spdlog::async_overflow_policy::block);
  } catch (const spdlog::spdlog_ex& ex) {
    installed.store(false);
    return std::unexpected(std::string(ex.what()));
  }
  writer->logger->set_level(spdlog::level::trace);  // filtered before formatting instead
  current_logger.store(writer->logger);
  threshold.store(filter ? static_cast<int>(*filter) : kOff);
  return LogGuard(std::move(writer));
}

}  // namespace mirevast::logging
