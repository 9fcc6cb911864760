#include "tools/tool_registry.hpp"

#include <algorithm>
#include <mutex>

namespace mirevast::tools {

namespace {

ToolRegistry& program_registry() {
  static ToolRegistry registry;
  return registry;
}

}  // namespace

const Operation* find_operation(std::span<const Operation> operations, std::string_view name) {
  for (const Operation& operation : operations) {
    if (operation.name == name) {
      return &operation;
    }
  }
  return nullptr;
}

void ToolRegistry::add(Place place, std::span<const Tool> tools) {
  for (const Tool& tool : tools) {
    const auto after =
        std::ranges::upper_bound(catalogue_, tool.spec.position, {}, &ToolSpec::position);
    catalogue_.insert(after, tool.spec);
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
  const auto found = std::ranges::find(catalogue_, name, &ToolSpec::name);
  return found == catalogue_.end() ? nullptr : &*found;
}

RiskTier ToolRegistry::classify_action_risk(std::string_view name) const {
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

void install_tools(void (*fill)(ToolRegistry& registry)) {
  static std::once_flag filled;
  std::call_once(filled, [fill] { fill(program_registry()); });
}

const ToolRegistry& installed_tools() {
  return program_registry();
}

}  // namespace mirevast::tools
