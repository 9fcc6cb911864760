#pragma once
// The agent's calendar tools: the appointments of a period listed (the first 50, in the order
// they start), an appointment created or deleted, every subscribed feed fetched. Each reads its
// arguments as the agent passes them, refuses only what the calendar cannot do without (a time
// zone, a whole-number id), and runs the calendar's own operation.

#include "tools/tool_operation.hpp"

namespace mirevast::agent {

std::expected<ToolOutcome, std::string> calendar_events_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> calendar_create_event_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> calendar_delete_event_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> calendar_sync_arm(const ArmInput& input);

}  // namespace mirevast::agent
