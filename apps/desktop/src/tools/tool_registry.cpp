/*
 * Collects the domains' tools into one catalogue and answers lookups on it. add fills the
 * catalogue, groups and schemas in step, so the subscript index_of derives from an entry's address
 * is valid in all three. Pointers and spans handed out refer to the vectors' own storage, which a
 * later add may move, so registration has to be finished before they are kept.
 */
#include "tools/tool_registry.hpp"

#include <algorithm>
#include <functional>

#include "base/json_parse.hpp"

namespace mirevast::tools {

const Operation* find_operation(std::span<const Operation> operations, std::string_view name) {
  for (const Operation& operation : operations) {
    if (operation.name == name) {
      return &operation;
    }
  }
  return nullptr;
}

ReadSchema read_input_schema(const ToolSpec& spec) {
  auto schema = base::parse_json(spec.input_schema);
  // A schema that does not parse is stored as its error text and does not stop the registration.
  if (!schema) {
    return std::unexpected(base::describe(schema.error()));
  }
  return std::move(*schema);
}

void ToolRegistry::add(std::string_view group, Place place, std::span<const Tool> tools) {
  for (const Tool& tool : tools) {
    catalogue_.push_back(tool.spec);
    groups_.push_back(group);
    schemas_.push_back(read_input_schema(tool.spec));
    // Without an arm the row stays in the catalogue only, so operations_ can be shorter and shares
    // no subscripts with it.
    if (tool.operation.arm != nullptr) {
      Operation operation = tool.operation;
      operation.name = tool.spec.name;
      operation.place = place;
      operations_.push_back(operation);
    }
  }
}

void ToolRegistry::add_action_tiers(ActionTiers tiers) {
  action_tiers_.push_back(std::move(tiers));
}

void ToolRegistry::set_account_scope(ScopeReader reader) {
  account_scope_ = reader;
}

const ToolSpec* ToolRegistry::find_tool(std::string_view name) const {
  // With duplicate names the entry registered first is found.
  const auto found = std::ranges::find(catalogue_, name, &ToolSpec::name);
  return found == catalogue_.end() ? nullptr : &*found;
}

// Entries are told apart by address: a copy of an entry is one from elsewhere.
std::optional<std::size_t> ToolRegistry::index_of(const ToolSpec& spec) const {
  // std::less orders pointers into unrelated objects consistently, which the built-in < does not
  // promise; spec may lie outside the catalogue.
  const std::less<const ToolSpec*> before;
  if (before(&spec, catalogue_.data()) || !before(&spec, catalogue_.data() + catalogue_.size())) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(&spec - catalogue_.data());
}

std::string_view ToolRegistry::group_of(const ToolSpec& spec) const {
  const auto index = index_of(spec);
  return index ? groups_[*index] : std::string_view();
}

const ReadSchema* ToolRegistry::input_schema(const ToolSpec& spec) const {
  const auto index = index_of(spec);
  return index ? &schemas_[*index] : nullptr;
}

RiskTier ToolRegistry::classify_action_risk(std::string_view name) const {
  // The first rule that returns a tier decides, even against the catalogue entry's own.
  for (const ActionTiers& tiers : action_tiers_) {
    if (const auto tier = tiers(name)) {
      return *tier;
    }
  }
  if (const ToolSpec* spec = find_tool(name)) {
    return spec->risk;
  }
  return RiskTier::high;
}

std::expected<std::string, ToolError> ToolRegistry::account_scope(runtime::AppState& state) const {
  if (account_scope_ == nullptr) {
    return std::unexpected(ToolError("Kein Konto bestimmt.", std::nullopt, "no scope reader"));
  }
  return account_scope_(state);
}

}  // namespace mirevast::tools
