/*
 * Parses the port and option pairs of a program's command line, and holds a thread in sigwait
 * until one of the blocked signals arrives.
 */
#include "support/stand_alone.hpp"

#include <pthread.h>

#include <charconv>

namespace mirevast::testing {

std::optional<std::uint16_t> port_number(std::string_view text) {
  std::uint16_t port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // An overflow such as "65536" sets the error, while "80x" parses 80 and stops before the end, so
  // both checks are needed.
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return port;
}

bool read_options(int argc, char** argv, bool& help,
                  const std::function<bool(std::string_view name, std::string_view value)>& take) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      help = true;
    } else if (i + 1 >= argc || !take(argument, argv[++i])) {
      return false;
    }
  }
  return true;
}

StopSignals::StopSignals(std::initializer_list<int> also) {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  for (const int signal : also) {
    sigaddset(&signals_, signal);
  }
  // sigwait needs its signals blocked, and a new thread inherits the mask of its creator.
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
}

int StopSignals::wait() {
  int received = 0;
  sigwait(&signals_, &received);
  return received;
}

}  // namespace mirevast::testing
