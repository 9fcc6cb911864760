#include "assistant/chat/turn_latency.hpp"

#include <limits>
#include <string>

#include "logging/logging.hpp"
#include "turn/turn_telemetry.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::chat::turn_latency";

std::string ms(std::chrono::nanoseconds phase) {
  return std::to_string(turn::whole_milliseconds(phase));
}

std::uint64_t share_percent(std::chrono::nanoseconds part, std::chrono::nanoseconds total) {
  if (total.count() <= 0) {
    return 0;
  }
  const double share = static_cast<double>(part.count()) / static_cast<double>(total.count()) * 100;
  if (!(share > 0)) {
    return 0;
  }
  if (share >= static_cast<double>(std::numeric_limits<std::uint64_t>::max())) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return static_cast<std::uint64_t>(share);
}

}  // namespace

void log_turn_latency(const TurnLatency& latency, std::string_view complexity) {
  const std::chrono::nanoseconds total = latency.routing + latency.memory + latency.graph +
                                         latency.domain + latency.model + latency.tools +
                                         latency.verify;
  logging::info(kTarget, "turn latency breakdown",
                {{"complexity", std::string(complexity)},
                 {"routing_ms", ms(latency.routing)},
                 {"memory_ms", ms(latency.memory)},
                 {"graph_ms", ms(latency.graph)},
                 {"domain_ms", ms(latency.domain)},
                 {"model_ms", ms(latency.model)},
                 {"tools_ms", ms(latency.tools)},
                 {"verify_ms", ms(latency.verify)},
                 {"total_ms", ms(total)},
                 {"model_share_pct", std::to_string(share_percent(latency.model, total))}});
}

}  // namespace mirevast::chat
