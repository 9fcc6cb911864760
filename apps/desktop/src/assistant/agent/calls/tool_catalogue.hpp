#pragma once
// The one fixed list of the operations the agent can use: 44 entries in a fixed order,
// compiled in and never changed at run time. The run offers them to the model and checks each
// proposed call against them; the confirmation rule takes their risk tiers; the executor
// matches on their names and announces their domains after writes. The texts are given to the
// model exactly as they stand here, runs of blanks included.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "domains/audit/audit_log.hpp"

namespace mirevast::agent {

// "read", "low_write", "medium", "high": the tiers the audit log writes as well.
using RiskTier = audit::RiskLevel;

std::string_view risk_tier_label(RiskTier tier);

struct ToolSpec {
  std::string_view local_command;  // empty when the device has none
  std::string_view cloud_command;  // empty when the hosted backend has none
  std::string_view name;
  std::string_view description;
  std::span<const std::string_view> related_commands;
  std::string_view input_schema;  // a JSON schema of the arguments, as text
  std::string_view precondition;
  std::string_view result;
  std::span<const std::string_view> domains;  // what a successful call changes; empty for reads
  std::uint8_t kind = 0;                      // the tool group, 0 (invoices) to 11 (programs)
  RiskTier risk = RiskTier::read;
  bool writes = false;
};

// In catalogue order.
std::span<const ToolSpec> tool_catalogue();

// The entry whose name equals the text byte for byte; none otherwise.
const ToolSpec* find_tool(std::string_view name);

// The tier of any action name: app control's own, then the fixed action names, then the
// catalogue's; a name nobody knows is "high".
RiskTier classify_action_risk(std::string_view name);

}  // namespace mirevast::agent
