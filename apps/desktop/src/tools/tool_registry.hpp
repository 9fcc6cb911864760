#pragma once
// The agent's tools as the domains register them (app/all_tools.cpp, one line per domain):
// the catalogue in the order of the registrations, each entry's group as its domain named it,
// the operations the executor offers, the rules that tier action names which are no tools, and
// how an operation obtains the account scope. The composition root fills one and hands it to
// the agent's service, which keeps it for as long as the service lives; nothing changes it
// after it is filled.

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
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
// An entry's argument schema as read, or why it does not read.
using ReadSchema = std::expected<Json, std::string>;

ReadSchema read_input_schema(const ToolSpec& spec);

class ToolRegistry {
 public:
  // A domain's tools, every one of which belongs to `group` (the name a task narrows its tools
  // by) and runs at `place`: each entry after those registered before it, and the operations
  // the executor offers under their names.
  void add(std::string_view group, Place place, std::span<const Tool> tools);
  // Tiers of action names, asked in the order added and before the catalogue's own.
  void add_action_tiers(ActionTiers tiers);
  void set_account_scope(ScopeReader reader);

  // In registration order.
  std::span<const ToolSpec> catalogue() const { return catalogue_; }
  std::span<const Operation> operations() const { return operations_; }
  // The entry whose name equals the text byte for byte.
  const ToolSpec* find_tool(std::string_view name) const;
  // The group an entry of this catalogue was registered under; empty for one from elsewhere.
  std::string_view group_of(const ToolSpec& spec) const;
  // An entry's schema, read once when it was added; none for an entry from elsewhere.
  const ReadSchema* input_schema(const ToolSpec& spec) const;
  // The tier rules' answer, else the catalogue entry's tier; a name nobody knows is "high".
  RiskTier classify_action_risk(std::string_view name) const;
  std::expected<std::string, ToolError> account_scope(runtime::AppState& state) const;

 private:
  std::optional<std::size_t> index_of(const ToolSpec& spec) const;

  std::vector<ToolSpec> catalogue_;
  std::vector<std::string_view> groups_;  // beside each entry of the catalogue
  std::vector<ReadSchema> schemas_;       // beside each entry of the catalogue
  std::vector<Operation> operations_;
  std::vector<ActionTiers> action_tiers_;
  ScopeReader account_scope_ = nullptr;
};

}  // namespace mirevast::tools
