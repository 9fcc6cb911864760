#pragma once
// Which hubs of the brain graph a question concerns, from its words alone: a chat turn asks the
// graph only when the plan names a hub, and the brain page shows the plan for a question. Pure:
// no cloud, no database, no state.

#include <string>
#include <string_view>
#include <vector>

namespace mirevast::brain {

// The hubs whose keywords occur in the lower-cased text, most hits first, ties in hub order; a
// question about the whole business gets the fixed overview plan instead.
std::vector<std::string> plan_brain_hubs(std::string_view text);

}  // namespace mirevast::brain
