/*
 * Waits with poll, reads chunks into `buffer_` and cuts lines from it. `next` and `rest` share
 * that buffer and `ended_`, so `rest` can follow `next` and starts with what was read but not yet
 * returned.
 */
#include "platform/linux/pipe_lines.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace mirevast::platform {

namespace {

constexpr std::size_t kChunk = 8192;

int poll_timeout(PipeLines::Clock::time_point deadline) {
  if (deadline == PipeLines::Clock::time_point::max()) {
    return -1;
  }
  // Rounded up, so that 0.4 ms left waits 1 ms instead of timing out early. A deadline already
  // past gives 0, which still picks up data that is ready.
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - PipeLines::Clock::now());
  return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

}  // namespace

PipeLines::~PipeLines() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

PipeLines::Read PipeLines::next(Clock::time_point deadline) {
  for (;;) {
    // Buffered lines go out before any waiting, even after the deadline.
    if (const auto end = buffer_.find('\n'); end != std::string::npos) {
      Line line{buffer_.substr(0, end)};
      buffer_.erase(0, end + 1);
      return line;
    }
    if (ended_) {
      if (!buffer_.empty()) {
        return Line{std::exchange(buffer_, {})};
      }
      return Ended{};
    }
    pollfd ready{fd_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, poll_timeout(deadline));
    if (polled < 0 && errno == EINTR) {
      continue;
    }
    if (polled < 0) {
      return Failed{std::strerror(errno)};
    }
    if (polled == 0) {
      return TimedOut{};
    }
    std::array<char, kChunk> chunk;
    const ssize_t got = ::read(fd_, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return Failed{std::strerror(errno)};
    }
    if (got == 0) {
      // Loops once more with nothing added, so that an unfinished last line is returned before
      // `Ended`.
      ended_ = true;
    }
    buffer_.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

std::string PipeLines::rest(std::size_t limit, Clock::time_point deadline) {
  std::string out = std::exchange(buffer_, {});
  std::array<char, kChunk> chunk;
  while (!ended_ && out.size() < limit) {
    pollfd ready{fd_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, poll_timeout(deadline));
    if (polled < 0 && errno == EINTR) {
      continue;
    }
    if (polled <= 0) {
      break;  // what came so far is all there is
    }
    const ssize_t got = ::read(fd_, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      ended_ = true;
      break;
    }
    out.append(chunk.data(), static_cast<std::size_t>(got));
  }
  // The last read may have overshot the limit by most of a chunk; the surplus is dropped.
  return out.substr(0, limit);
}

}  // namespace mirevast::platform
