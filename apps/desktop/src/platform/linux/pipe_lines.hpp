#pragma once
// Lines from the read end of a pipe (a helper program's output), read through an 8 KiB buffer
// with an optional deadline. Owns the descriptor and closes it when it goes.

#include <chrono>
#include <string>
#include <variant>

namespace mirevast::platform {

class PipeLines {
 public:
  using Clock = std::chrono::steady_clock;

  struct Line {
    std::string text;  // without its line feed
  };
  struct Ended {};  // the writer closed its end; a last line without a line feed came before
  struct TimedOut {};
  struct Failed {
    std::string text;  // the system's
  };
  using Read = std::variant<Line, Ended, TimedOut, Failed>;

  explicit PipeLines(int fd) : fd_(fd) {}
  PipeLines(const PipeLines&) = delete;
  PipeLines& operator=(const PipeLines&) = delete;
  ~PipeLines();

  Read next(Clock::time_point deadline = Clock::time_point::max());
  // Everything up to the end, at most `limit` bytes; what came by the deadline when the end
  // does not come (a program the writer started may still hold the pipe open).
  std::string rest(std::size_t limit, Clock::time_point deadline = Clock::time_point::max());

 private:
  int fd_;
  std::string buffer_;
  bool ended_ = false;
};

}  // namespace mirevast::platform
