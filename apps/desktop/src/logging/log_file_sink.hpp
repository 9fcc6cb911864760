#pragma once
// The day's log file: lines go to "mirevast.log.<UTC date>" in the log folder; the first line
// after UTC midnight starts a new file, and only the newest 14 files of that name are kept.
// The sink takes lines that are already formatted and redacted.

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/base_sink.h>

#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace mirevast::logging {

inline constexpr std::string_view kLogFilePrefix = "mirevast.log";
inline constexpr std::size_t kKeptLogFiles = 14;

// "mirevast.log.2026-12-16" for any time on that UTC day.
std::string log_file_name(std::chrono::system_clock::time_point time);

// Deletes the oldest files named like log_file_name() until at most keep remain.
void prune_log_files(const std::filesystem::path& dir, std::size_t keep);

class DailyLogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  // Opens the file for now's day; fails with "log directory is writable" when it cannot.
  static std::expected<std::shared_ptr<DailyLogFileSink>, std::string> open(
      std::filesystem::path dir);
  ~DailyLogFileSink() override;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override;
  void flush_() override {}  // every line is written through at once

 private:
  explicit DailyLogFileSink(std::filesystem::path dir) : dir_(std::move(dir)) {}
  bool open_day(std::chrono::system_clock::time_point time);

  std::filesystem::path dir_;
  std::chrono::sys_days day_{};
  int fd_ = -1;
};

}  // namespace mirevast::logging
