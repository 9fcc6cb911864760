#pragma once
// One entry of the agent's tool catalogue as the domain that owns the tool registers it: the
// command names it stands for, the German texts given to the model exactly as they stand (runs
// of blanks included), its argument schema, what a successful call changes, its group, its risk
// tier and its place in the catalogue. Entries are static data, never changed at run time.

#include <cstdint>
#include <span>
#include <string_view>

namespace mirevast::tools {

// "read", "low_write", "medium", "high": the tiers the audit log writes as well.
enum class RiskTier : std::uint8_t { read, low_write, medium, high };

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
  // Where the entry stands in the catalogue, from 0: the order the model is offered the tools
  // in, which no registration order decides.
  std::uint8_t position = 0;
};

}  // namespace mirevast::tools
