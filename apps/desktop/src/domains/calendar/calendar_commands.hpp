#pragma once
// The calendar commands of the front end.

#include "commands/registry.hpp"

namespace mirevast::calendar {

void register_calendar_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::calendar
