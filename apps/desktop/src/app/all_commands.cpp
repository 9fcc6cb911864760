// The one place that knows every domain: each adds its own commands, one line per domain.

#include "app/all_commands.hpp"

#include "assistant/agent/agent_commands.hpp"
#include "assistant/chat/chat_commands.hpp"
#include "domains/account/account_commands.hpp"
#include "domains/admin/admin_commands.hpp"
#include "domains/app_control/app_control_commands.hpp"
#include "domains/automation/automation_commands.hpp"
#include "domains/backup/backup_commands.hpp"
#include "domains/banking/banking_commands.hpp"
#include "domains/brain/brain_commands.hpp"
#include "domains/calendar/calendar_commands.hpp"
#include "domains/cloud_account/cloud_account_commands.hpp"
#include "domains/coding/coding_commands.hpp"
#include "domains/diagnostics/diagnostics_commands.hpp"
#include "domains/documents/documents_commands.hpp"
#include "domains/documents/search_commands.hpp"
#include "domains/email/email_commands.hpp"
#include "domains/goals/goals_commands.hpp"
#include "domains/invoicing/invoice_commands.hpp"
#include "domains/learning/learning_commands.hpp"
#include "domains/local_migration/local_migration_commands.hpp"
#include "domains/memory/cloud/cloud_memory_commands.hpp"
#include "domains/memory/knowledge_commands.hpp"
#include "domains/memory/memory_commands.hpp"
#include "domains/memory/profile_commands.hpp"
#include "domains/mentor/mentor_commands.hpp"
#include "domains/networking/networking_commands.hpp"
#include "domains/news/news_commands.hpp"
#include "domains/news/news_settings_commands.hpp"
#include "domains/payouts/payouts_commands.hpp"
#include "domains/ranking/ranking_commands.hpp"
#include "domains/research/research_commands.hpp"
#include "domains/routing/routing_commands.hpp"
#include "domains/settings/ai_identity_commands.hpp"
#include "domains/settings/biometric_commands.hpp"
#include "domains/settings/connection_test_commands.hpp"
#include "domains/settings/provider_key_commands.hpp"
#include "domains/settings/settings_commands.hpp"
#include "domains/shop_sign_in/shop_sign_in_commands.hpp"
#include "domains/shopify/shopify_commands.hpp"
#include "domains/social/social_commands.hpp"
#include "domains/trading/trading_commands.hpp"
#include "domains/tradingview/tradingview_commands.hpp"
#include "domains/voice/voice_commands.hpp"
#include "domains/voice/voice_settings_commands.hpp"
#include "domains/write_intents/write_intent_commands.hpp"

namespace mirevast::app {

namespace {

// The user's own actions that need a key: after the user declined the keyring's unlock, these ask
// for it again. The reads a page makes by itself, and their retries, do not.
constexpr std::string_view kAskingForKeyring[] = {
    "send_message",
    "save_provider_api_key",
    "delete_provider_api_key",
    "cloud_login",
    "cloud_signup",
    "cloud_logout",
    "mirevast_login",
    "test_provider_connection",
    "test_exa_connection",
    "test_vercel_connection",
    "test_cloudflare_connection",
    "send_test_email",
    "save_news_provider",
    "save_market_data_settings",
    "save_shopify_credentials",
    "connect_shopify",
    "connect_instagram",
    "connect_tiktok",
    "connect_tradingview",
};

}  // namespace

void register_all_commands(commands::CommandRegistry& registry) {
  diagnostics::register_diagnostics_commands(registry);
  settings::register_provider_key_commands(registry);
  settings::register_settings_commands(registry);
  settings::register_ai_identity_commands(registry);
  settings::register_connection_test_commands(registry);
  settings::register_biometric_commands(registry);
  backup::register_backup_commands(registry);
  account::register_account_commands(registry);
  routing::register_routing_commands(registry);
  voice::register_voice_commands(registry);
  voice::register_voice_settings_commands(registry);
  news::register_news_commands(registry);
  news::register_news_settings_commands(registry);
  trading::register_trading_commands(registry);
  tradingview::register_tradingview_commands(registry);
  automation::register_automation_commands(registry);
  calendar::register_calendar_commands(registry);
  cloud_account::register_cloud_account_commands(registry);
  shop_sign_in::register_shop_sign_in_commands(registry);
  social::register_social_commands(registry);
  write_intents::register_write_intent_commands(registry);
  admin::register_admin_commands(registry);
  local_migration::register_local_migration_commands(registry);
  chat::register_chat_commands(registry);
  documents::register_documents_commands(registry);
  documents::register_search_commands(registry);
  memory::register_memory_commands(registry);
  memory::register_cloud_memory_commands(registry);
  memory::register_knowledge_commands(registry);
  memory::register_profile_commands(registry);
  learning::register_learning_commands(registry);
  invoicing::register_invoice_commands(registry);
  agent::register_agent_commands(registry);
  app_control::register_app_control_commands(registry);
  banking::register_banking_commands(registry);
  networking::register_networking_commands(registry);
  payouts::register_payouts_commands(registry);
  goals::register_goals_commands(registry);
  mentor::register_mentor_commands(registry);
  research::register_research_commands(registry);
  email::register_email_commands(registry);
  ranking::register_ranking_commands(registry);
  brain::register_brain_commands(registry);
  coding::register_coding_commands(registry);
  shopify::register_shopify_commands(registry);
  for (const std::string_view name : kAskingForKeyring) {
    registry.ask_for_keyring_in(name);
  }
}

}  // namespace mirevast::app
