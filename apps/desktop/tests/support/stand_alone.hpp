#pragma once
// What the test doubles need to run as programs of their own: reading their options, and serving
// until SIGINT or SIGTERM arrives.

#include <signal.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace mirevast::testing {

// A decimal port, 0 to 65535, nothing else.
std::optional<std::uint16_t> port_number(std::string_view text);

// Reads "--help" and options written "--name value": `take` answers whether it took the option
// with that value. False for anything else, also for an option without its value.
bool read_options(int argc, char** argv, bool& help,
                  const std::function<bool(std::string_view name, std::string_view value)>& take);

// Blocks the stop signals, and the signals in `also`, for every thread started after it, so that
// only wait() takes them: make it before the server's threads start.
class StopSignals {
 public:
  explicit StopSignals(std::initializer_list<int> also = {});
  // Returns the signal that arrived: SIGINT, SIGTERM or one of `also`.
  int wait();

 private:
  sigset_t signals_{};
};

}  // namespace mirevast::testing
