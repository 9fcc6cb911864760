#include "app/domain_services.hpp"

#include <memory>
#include <utility>

#include "app/all_tables.hpp"
#include "app/all_tools.hpp"
#include "app/chat_context_sources.hpp"
#include "app/chat_turn_stages.hpp"
#include "app/mentor_focus_binding.hpp"
#include "app/provider_binding.hpp"
#include "assistant/agent/agent_service.hpp"
#include "assistant/chat/chat_service.hpp"
#include "domains/account/account_service.hpp"
#include "domains/account/account_turn.hpp"
#include "domains/answer_checks/answer_check.hpp"
#include "domains/app_control/app_control_service.hpp"
#include "domains/automation/automation_service.hpp"
#include "domains/banking/banking_service.hpp"
#include "domains/calendar/calendar_service.hpp"
#include "domains/change_watch/change_watch_service.hpp"
#include "domains/documents/documents_service.hpp"
#include "domains/invoicing/invoicing_service.hpp"
#include "domains/news/news_service.hpp"
#include "domains/research/outside_data.hpp"
#include "domains/settings/settings_service.hpp"
#include "domains/voice/voice_service.hpp"
#include "platform/linux/engine_module.hpp"
#include "platform/linux/engines_on_first_use.hpp"
#include "platform/linux/glib_user_folders.hpp"
#include "platform/linux/proc_process_markers.hpp"
#include "platform/linux/program_lookup.hpp"
#include "runtime/pending_sign_ins.hpp"

namespace mirevast::app {

void provide_domain_services(runtime::AppState& state, DomainServiceInputs inputs) {
  const std::filesystem::path modules =
      inputs.modules.empty() ? platform::program_folder().value_or("") : inputs.modules;
  state.services.provide(std::make_unique<agent::AgentService>(
      all_tools(), provider_binding(), std::make_shared<platform::ProcProcessMarkers>()));
  state.services.provide(std::make_unique<account::AccountService>(all_tables()));
  state.services.provide(std::make_unique<app_control::AppControlService>(
      std::make_shared<platform::GioProgramLookup>(), std::make_shared<platform::GlibUserFolders>(),
      platform::desktop_control_on_first_use(modules), modules));
  state.services.provide(std::make_unique<automation::AutomationService>(mentor_focus_binding()));
  DomainPlatform& platform = inputs.platform;
  state.services.provide(std::make_unique<banking::BankingService>(std::move(platform.workbooks)));
  state.services.provide(
      std::make_unique<calendar::CalendarService>(std::move(platform.series_rules)));
  state.services.provide(std::make_unique<change_watch::ChangeWatchService>());
  state.services.provide(
      std::make_unique<documents::DocumentsService>(std::move(platform.recogniser)));
  state.services.provide(
      std::make_unique<invoicing::InvoicingService>(std::move(platform.invoice_pages)));
  auto news = std::make_unique<news::NewsService>();
  if (!inputs.news_calendar_base.empty()) {
    news->calendar_base = std::move(inputs.news_calendar_base);
  }
  state.services.provide(std::move(news));
  state.services.provide(std::make_unique<chat::ChatService>(
      chat::ChatService{.stages = chat_turn_stages(),
                        .context_sources = chat_context_sources(),
                        .outside_fetch = research::fetch_outside_shares,
                        .checks = answer_checks::turn_checks(),
                        .provider = provider_binding(),
                        .account = account::resolve_turn_account}));
  state.services.provide(std::make_unique<settings::SettingsService>(inputs.minimize_to_tray,
                                                                     std::move(platform.consent)));
  state.services.provide(std::make_unique<runtime::PendingSignIns>());
  state.services.provide(std::make_unique<voice::VoiceService>(std::move(inputs.voice_service_base),
                                                               std::move(platform.voice)));
}

}  // namespace mirevast::app
