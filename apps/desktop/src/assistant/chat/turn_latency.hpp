#pragma once
// Where the time of a cloud turn went: the seven phases of a turn, of which the cloud turn
// fills the context, the model and the checks, written as one log line when its answer is
// settled.

#include <chrono>
#include <string_view>

namespace mirevast::chat {

struct TurnLatency {
  std::chrono::nanoseconds routing{};
  std::chrono::nanoseconds memory{};
  std::chrono::nanoseconds graph{};
  std::chrono::nanoseconds domain{};
  std::chrono::nanoseconds model{};
  std::chrono::nanoseconds tools{};
  std::chrono::nanoseconds verify{};
};

// "turn latency breakdown" with each phase in whole milliseconds, their total and the model's
// share of it in whole percent (0 for a total of 0).
void log_turn_latency(const TurnLatency& latency, std::string_view complexity);

}  // namespace mirevast::chat
