// The one place that knows every domain's agent tools: each adds its own, one line per domain
// (documents two, so that its deletion stands after learning's reads). The lines' order is the
// catalogue's, the order the model is offered the tools in.

#include "app/all_tools.hpp"

#include "domains/account/account_tools.hpp"
#include "domains/app_control/app_control_tools.hpp"
#include "domains/app_control/guard/action_risk.hpp"
#include "domains/audit/action_tiers.hpp"
#include "domains/banking/banking_tools.hpp"
#include "domains/brain/brain_tools.hpp"
#include "domains/calendar/calendar_tools.hpp"
#include "domains/commerce/commerce_tools.hpp"
#include "domains/documents/documents_tools.hpp"
#include "domains/goals/goals_tools.hpp"
#include "domains/invoicing/invoicing_tools.hpp"
#include "domains/learning/learning_tools.hpp"
#include "domains/memory/memory_tools.hpp"
#include "domains/mentor/mentor_tools.hpp"
#include "domains/networking/networking_tools.hpp"
#include "domains/news/news_tools.hpp"
#include "domains/payouts/payouts_tools.hpp"
#include "domains/ranking/ranking_tools.hpp"
#include "domains/shopify/shopify_tools.hpp"
#include "domains/trading/trading_tools.hpp"
#include "domains/voice/preference_tools.hpp"

namespace mirevast::app {

namespace {

// The audit's tiers and the tools' are the same four, in the same order.
std::optional<tools::RiskTier> tool_tier(std::optional<audit::RiskLevel> level) {
  if (!level) {
    return std::nullopt;
  }
  switch (*level) {
    case audit::RiskLevel::read:
      return tools::RiskTier::read;
    case audit::RiskLevel::low_write:
      return tools::RiskTier::low_write;
    case audit::RiskLevel::medium:
      return tools::RiskTier::medium;
    case audit::RiskLevel::high:
      break;
  }
  return tools::RiskTier::high;
}

}  // namespace

tools::ToolRegistry all_tools() {
  tools::ToolRegistry registry;
  // App control tiers its own commands first, then the front end's fixed actions.
  registry.add_action_tiers(
      [](std::string_view name) { return tool_tier(app_control::action_risk(name)); });
  registry.add_action_tiers(
      [](std::string_view name) { return tool_tier(audit::fixed_action_risk(name)); });
  account::register_account_tools(registry);
  invoicing::register_invoicing_tools(registry);
  shopify::register_shopify_tools(registry);
  commerce::register_commerce_tools(registry);
  payouts::register_payouts_tools(registry);
  banking::register_banking_tools(registry);
  networking::register_networking_tools(registry);
  goals::register_goals_tools(registry);
  calendar::register_calendar_tools(registry);
  mentor::register_mentor_tools(registry);
  trading::register_trading_tools(registry);
  news::register_news_tools(registry);
  ranking::register_ranking_tools(registry);
  memory::register_memory_tools(registry);
  documents::register_documents_tools(registry);
  learning::register_learning_tools(registry);
  documents::register_document_deletion_tool(registry);
  brain::register_brain_tools(registry);
  voice::register_preference_tools(registry);
  app_control::register_app_control_tools(registry);
  return registry;
}

}  // namespace mirevast::app
