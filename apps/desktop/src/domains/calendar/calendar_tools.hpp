#pragma once
// The agent's calendar tools: the appointments of a period listed (the first 50, in the order
// they start), an appointment created or deleted, every subscribed feed fetched. Each reads its
// arguments as the agent passes them, refuses only what the calendar cannot do without (a time
// zone, a whole-number id), and runs the calendar's own operation.

#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::calendar {

tools::ArmResult calendar_events_arm(const tools::ArmInput& input);
tools::ArmResult calendar_create_event_arm(const tools::ArmInput& input);
tools::ArmResult calendar_delete_event_arm(const tools::ArmInput& input);
tools::ArmResult calendar_sync_arm(const tools::ArmInput& input);

// Adds the catalogue entries and operations of these tools.
void register_calendar_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::calendar
