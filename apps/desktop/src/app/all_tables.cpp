#include "app/all_tables.hpp"

#include <span>

#include "assistant/agent/run/agent_run_tables.hpp"
#include "assistant/chat/conversations/conversation_tables.hpp"
#include "domains/account/account_tables.hpp"
#include "domains/app_control/app_control_tables.hpp"
#include "domains/audit/audit_tables.hpp"
#include "domains/automation/automation_tables.hpp"
#include "domains/banking/banking_tables.hpp"
#include "domains/calendar/calendar_tables.hpp"
#include "domains/commerce/commerce_tables.hpp"
#include "domains/documents/documents_tables.hpp"
#include "domains/goals/goals_tables.hpp"
#include "domains/invoicing/invoicing_tables.hpp"
#include "domains/learning/learning_tables.hpp"
#include "domains/memory/memory_tables.hpp"
#include "domains/mentor/mentor_tables.hpp"
#include "domains/networking/networking_tables.hpp"
#include "domains/news/news_tables.hpp"
#include "domains/payouts/payouts_tables.hpp"
#include "domains/settings/settings_tables.hpp"
#include "domains/shopify/shopify_tables.hpp"
#include "domains/social/social_tables.hpp"
#include "domains/trading/trading_tables.hpp"
#include "domains/tradingview/tradingview_tables.hpp"
#include "domains/write_intents/write_intents_tables.hpp"

namespace mirevast::app {

namespace {

void join(std::vector<db::TableDeclaration>& joined, std::span<const db::TableDeclaration> part) {
  joined.insert(joined.end(), part.begin(), part.end());
}

}  // namespace

std::vector<db::TableDeclaration> all_tables() {
  std::vector<db::TableDeclaration> joined;
  // In this order the privacy settings count the rows left without owner.
  join(joined, invoicing::kInvoicingTables);
  join(joined, payouts::kPayoutsTables);
  join(joined, banking::kBankingTables);
  join(joined, commerce::kCommerceTables);
  join(joined, shopify::kShopifyTables);
  join(joined, goals::kGoalsTables);
  join(joined, mentor::kMentorTables);
  join(joined, calendar::kCalendarTables);
  join(joined, automation::kAutomationTables);
  join(joined, networking::kNetworkingTables);
  join(joined, social::kSocialTables);
  join(joined, tradingview::kTradingviewTables);
  join(joined, trading::kTradingTables);
  join(joined, memory::kMemoryTables);
  join(joined, learning::kLearningTables);
  join(joined, chat::kConversationTables);
  join(joined, documents::kDocumentsTables);
  join(joined, write_intents::kWriteIntentsTables);
  join(joined, agent::kAgentRunTables);
  join(joined, account::kAccountTables);
  join(joined, settings::kSettingsTables);
  join(joined, app_control::kAppControlTables);
  join(joined, audit::kAuditTables);
  join(joined, news::kNewsTables);
  return joined;
}

}  // namespace mirevast::app
