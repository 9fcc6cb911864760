#pragma once
// The command edge's half of CalendarError: the failure the front end and the agent show.

#include "commands/command_error.hpp"
#include "domains/calendar/calendar_error.hpp"

namespace mirevast::calendar {

commands::CommandError to_failure(const CalendarError& error);

}  // namespace mirevast::calendar
