#pragma once
// The values the part running a turn provides for every stage and provider, whichever part
// defines it: the signed-in session and the turn's trace.

#include <optional>
#include <string_view>

#include "cloud/cloud_session.hpp"
#include "turn/turn_telemetry.hpp"

namespace mirevast::turn {

// The signed-in user's session, if any.
struct SessionSlot {
  using Value = std::optional<cloud::CloudSession>;
  static constexpr std::string_view name = "session";
};

// The turn's trace ids and start, for the telemetry of every later stage.
struct TraceSlot {
  using Value = TurnTraceIds;
  static constexpr std::string_view name = "trace";
};

}  // namespace mirevast::turn
