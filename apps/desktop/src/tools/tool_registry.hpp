#pragma once
// The agent's tools as the domains register them (app/all_tools.cpp, one line per domain):
// the catalogue in its fixed order, the operations the executor offers, the rules that tier
// action names which are no tools, and how an operation obtains the account scope. The
// program fills it once, before its first run; nothing changes it afterwards, so the entries
// live for the whole program.

#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tool_error.hpp"
#include "tools/tool_operation.hpp"
#include "tools/tool_spec.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::tools {

// One row of a domain's tool table: the catalogue entry and what the executor does for it. Its
// operation's name and place are the registration's; a row without an arm is described in the
// catalogue but not offered.
struct Tool {
  ToolSpec spec;
  Operation operation = {};
};

using ActionTiers = std::function<std::optional<RiskTier>(std::string_view name)>;
using ScopeReader = std::expected<std::string, ToolError> (*)(runtime::AppState& state);

class ToolRegistry {
 public:
  // A domain's tools, every one of which runs at `place`: each entry at its position in the
  // catalogue, and the operations the executor offers under their names.
  void add(Place place, std::span<const Tool> tools);
  // Tiers of action names, asked in the order added and before the catalogue's own.
  void add_action_tiers(ActionTiers tiers);
  void set_account_scope(ScopeReader reader);

  // By position.
  std::span<const ToolSpec> catalogue() const { return catalogue_; }
  std::span<const Operation> operations() const { return operations_; }
  // The entry whose name equals the text byte for byte.
  const ToolSpec* find_tool(std::string_view name) const;
  // The tier rules' answer, else the catalogue entry's tier; a name nobody knows is "high".
  RiskTier classify_action_risk(std::string_view name) const;
  std::expected<std::string, ToolError> account_scope(runtime::AppState& state) const;

 private:
  std::vector<ToolSpec> catalogue_;
  std::vector<Operation> operations_;
  std::vector<ActionTiers> action_tiers_;
  ScopeReader account_scope_ = nullptr;
};

// Fills the program's registry the first time; later calls leave it as it is.
void install_tools(void (*fill)(ToolRegistry& registry));

// The program's registry; empty before install_tools.
const ToolRegistry& installed_tools();

}  // namespace mirevast::tools
