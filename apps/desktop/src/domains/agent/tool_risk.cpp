// classify_action_risk: one tier for every action name the system knows, and the highest for
// the names it does not.

#include <array>
#include <utility>

#include "domains/agent/tool_catalogue.hpp"
#include "domains/app_control/action_risk.hpp"

namespace mirevast::agent {

namespace {

// Actions of the front end that are no catalogue tool; the deletions among them ask the
// customer first wherever they run.
constexpr std::array<std::pair<std::string_view, RiskTier>, 27> kActionTiers = {{
    {"read_news", RiskTier::read},
    {"view_revenue", RiskTier::read},
    {"view_payouts", RiskTier::read},
    {"view_invoices", RiskTier::read},
    {"view_customers", RiskTier::read},
    {"analyze_instrument", RiskTier::read},
    {"view_business_goals", RiskTier::read},
    {"view_knowledge_graph", RiskTier::read},
    {"save_memory", RiskTier::low_write},
    {"create_note", RiskTier::low_write},
    {"reject_memory", RiskTier::low_write},
    {"delete_memory", RiskTier::low_write},
    {"confirm_memory", RiskTier::low_write},
    {"correct_category", RiskTier::low_write},
    {"edit_memory_content", RiskTier::low_write},
    {"create_payout", RiskTier::medium},
    {"create_invoice", RiskTier::medium},
    {"app_control_decide", RiskTier::medium},
    {"app_control_remove", RiskTier::medium},
    {"update_business_goal", RiskTier::medium},
    {"create_business_goal", RiskTier::medium},
    {"app_control_add_custom", RiskTier::medium},
    {"send_payout", RiskTier::high},
    {"social_send", RiskTier::high},
    {"send_invoice", RiskTier::high},
    {"delete_payout", RiskTier::high},
    {"delete_business_goal", RiskTier::high},
}};

}  // namespace

RiskTier classify_action_risk(std::string_view name) {
  if (const auto tier = app_control::action_risk(name)) {
    return *tier;
  }
  for (const auto& [action, tier] : kActionTiers) {
    if (action == name) {
      return tier;
    }
  }
  if (const ToolSpec* spec = find_tool(name)) {
    return spec->risk;
  }
  return RiskTier::high;
}

}  // namespace mirevast::agent
