/*
 * Writes finished log lines straight to a file descriptor, one file per UTC day. open_day serves
 * both the first opening and the change of day, and each successful opening prunes old files.
 * sink_it_ compares a message's own time with day_ to decide when to switch; spdlog's base_sink
 * calls it with its mutex held, which protects fd_ and day_.
 */
#include "logging/log_file_sink.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/calendar_date.hpp"
#include "base/write_all.hpp"

namespace mirevast::logging {

namespace {

using std::chrono::system_clock;

constexpr std::string_view kUnusableDirText = "log directory is writable";

std::chrono::sys_days utc_day(system_clock::time_point time) {
  return std::chrono::floor<std::chrono::days>(time);
}

// "mirevast.log." followed by exactly YYYY-MM-DD.
bool is_log_file_name(std::string_view name) {
  // 11 is the dot plus the ten characters of the date, so a matching name has 12 + 11 = 23. Only
  // the shape is checked: 2026-99-99 would pass.
  if (name.size() != kLogFilePrefix.size() + 11 || !name.starts_with(kLogFilePrefix) ||
      name[kLogFilePrefix.size()] != '.') {
    return false;
  }
  const std::string_view date = name.substr(kLogFilePrefix.size() + 1);
  for (std::size_t i = 0; i < date.size(); ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? date[i] != '-' : (date[i] < '0' || date[i] > '9')) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string log_file_name(system_clock::time_point time) {
  const std::chrono::year_month_day date(utc_day(time));
  return fmt::format("{}.{}", kLogFilePrefix, base::calendar_date_text(date));
}

void prune_log_files(const std::filesystem::path& dir, std::size_t keep) {
  std::error_code ec;
  std::vector<std::string> names;
  // If the folder cannot be read, ec is set and the loop sees no entries, so nothing is deleted.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (is_log_file_name(name)) {
      names.push_back(std::move(name));
    }
  }
  // Also keeps names.size() - keep below from wrapping around, since both are unsigned. With 16
  // files and keep 14, the loop removes indexes 0 and 1.
  if (names.size() <= keep) {
    return;
  }
  std::sort(names.begin(), names.end());  // the dates sort as text
  for (std::size_t i = 0; i < names.size() - keep; ++i) {
    std::filesystem::remove(dir / names[i], ec);
  }
}

std::expected<std::shared_ptr<DailyLogFileSink>, std::string> DailyLogFileSink::open(
    std::filesystem::path dir) {
  // The constructor is private, which rules out std::make_shared here.
  std::shared_ptr<DailyLogFileSink> sink(new DailyLogFileSink(std::move(dir)));
  if (!sink->open_day(system_clock::now())) {
    return std::unexpected(std::string(kUnusableDirText));
  }
  return sink;
}

DailyLogFileSink::~DailyLogFileSink() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

bool DailyLogFileSink::open_day(system_clock::time_point time) {
  const std::filesystem::path path = dir_ / log_file_name(time);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  // The old descriptor is closed only once the new one is open, so a failed opening leaves fd_ and
  // day_ as they were.
  if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = fd;
  day_ = utc_day(time);
  // Runs after the opening so that the new day's file counts among those kept.
  prune_log_files(dir_, kKeptLogFiles);
  return true;
}

void DailyLogFileSink::sink_it_(const spdlog::details::log_msg& msg) {
  // When the new day's file cannot be opened the line still goes to yesterday's.
  if (utc_day(msg.time) != day_) {
    // On failure day_ stays unchanged, so the next line tries again.
    open_day(msg.time);
  }
  std::string line(msg.payload.data(), msg.payload.size());
  line += '\n';
  // Disk full or file gone: nothing is left to report the failure to.
  (void)base::write_all(fd_, line);
}

}  // namespace mirevast::logging
