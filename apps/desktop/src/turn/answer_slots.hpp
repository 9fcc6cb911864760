#pragma once
// What the stages before the answering ones leave for them, as plain data, so that the part
// answering with a model reads it without including the domains that wrote it: the router's
// decision as far as the answer goes by it, and the programs the user released.

#include <string>
#include <string_view>
#include <vector>

#include "turn/turn_telemetry.hpp"

namespace mirevast::turn {

struct RouteFacts {
  CostClass cost_class = CostClass::Cheap;  // the class the turn's end reports
  bool shop_unavailable = false;            // the model is told the shop's figures are missing
  bool research_off = false;                // the budget is used up: no web research
};

struct RouteSlot {
  using Value = RouteFacts;
  static constexpr std::string_view name = "routed";
};

// The display names of the released programs the model may name; empty when the program list
// could not be read.
struct ProgramsSlot {
  using Value = std::vector<std::string>;
  static constexpr std::string_view name = "programs";
};

}  // namespace mirevast::turn
