#pragma once
// One entry of the agent's tool catalogue as the domain that owns the tool registers it: the
// command names it stands for, the German texts given to the model exactly as they stand (runs
// of blanks included), its argument schema, what a successful call changes and its risk tier.
// Its group and its place in the catalogue are the registration's (tool_registry.hpp). Entries
// are static data, never changed at run time; a domain writes each as four short rows
// (catalogue_entry), so that its table reads as its own tools and not as the frame's field
// names again.

#include <cstdint>
#include <string_view>

#include "tools/name_list.hpp"

namespace mirevast::tools {

// "read", "low_write", "medium", "high": the tiers the audit log writes as well.
enum class RiskTier : std::uint8_t { read, low_write, medium, high };

std::string_view risk_tier_label(RiskTier tier);

struct ToolSpec {
  std::string_view local_command;  // empty when the device has none
  std::string_view cloud_command;  // empty when the hosted backend has none
  std::string_view name;
  std::string_view description;
  NameList related_commands;
  std::string_view input_schema;  // a JSON schema of the arguments, as text
  std::string_view precondition;
  std::string_view result;
  NameList domains;  // what a successful call changes; empty for reads
  RiskTier risk = RiskTier::read;
  bool writes = false;
  // A repeat of the call answers with the row the first one wrote: the write carries its
  // operation id to where it lands, or (the knowledge graph) looks for its row before writing.
  // So a call cut off by the end of its process may be carried out again and takes effect once.
  bool keyed_by_operation = false;
};

// Who an entry is: its name, risk tier and, for a write, what a successful call changes.
struct ToolIdentity {
  std::string_view name;
  RiskTier risk;
  NameList domains = {};
};

// The commands an entry stands for: the device's, the hosted backend's, and those beside them.
struct ToolCommands {
  std::string_view local;
  std::string_view cloud = {};
  NameList related = {};
};

// The German texts the model is given.
struct ToolTexts {
  std::string_view description;
  std::string_view precondition;
  std::string_view result;
};

// A tool writes exactly when its risk is above a read.
constexpr ToolSpec catalogue_entry(const ToolIdentity& identity, const ToolCommands& commands,
                                   const ToolTexts& texts, std::string_view input_schema) {
  return {.local_command = commands.local,
          .cloud_command = commands.cloud,
          .name = identity.name,
          .description = texts.description,
          .related_commands = commands.related,
          .input_schema = input_schema,
          .precondition = texts.precondition,
          .result = texts.result,
          .domains = identity.domains,
          .risk = identity.risk,
          .writes = identity.risk != RiskTier::read,
          .keyed_by_operation = false};
}

// The entry of a write whose repeat under the same operation id answers with the earlier row.
constexpr ToolSpec keyed_by_operation(ToolSpec spec) {
  spec.keyed_by_operation = true;
  return spec;
}

}  // namespace mirevast::tools
