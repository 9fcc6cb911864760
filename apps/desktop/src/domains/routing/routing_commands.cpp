#include "domains/routing/routing_commands.hpp"

#include "domains/routing/ambiguity_state.hpp"

namespace mirevast::routing {

void register_routing_commands(commands::CommandRegistry& registry) {
  registry.add({"get_ambiguity_diagnostics", commands::Kind::async_no_data,
                commands::Subsystem::core, false, [](commands::Call&) -> commands::Outcome {
                  return ambiguity_check_json(last_ambiguity_check());
                }});
}

}  // namespace mirevast::routing
