#include "domains/calendar/calendar_commands.hpp"

#include "domains/calendar/calendar_providers.hpp"

namespace mirevast::calendar {

void register_calendar_commands(commands::CommandRegistry& registry) {
  registry.add({"calendar_providers", commands::Kind::sync, commands::Subsystem::core, false,
                [](commands::Call&) -> commands::Outcome { return calendar_providers_json(); }});
}

}  // namespace mirevast::calendar
