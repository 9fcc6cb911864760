#pragma once
// Makes every stateful domain's service and puts it into the state's slots: the one place that
// knows them all. The start-up calls it once, and so does every test state that runs commands,
// so that a command meets its service exactly as in the program.

#include <filesystem>
#include <memory>
#include <string>

#include "domains/voice/voice_platform.hpp"
#include "platform/pdf_pages.hpp"
#include "platform/series_rules.hpp"
#include "platform/workbook_reader.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::platform {
class ConsentVerifier;
class TextRecogniser;
}  // namespace mirevast::platform

namespace mirevast::app {

// The platform services that one domain alone uses, each handed to that domain's service. Each
// may be absent where the platform has none; its domain then reports it as unavailable.
struct DomainPlatform {
  std::shared_ptr<platform::ConsentVerifier> consent = {};    // settings
  std::shared_ptr<platform::TextRecogniser> recogniser = {};  // documents
  platform::PdfPagesOpener invoice_pages = {};                // invoicing
  platform::SeriesRules series_rules = {};                    // calendar
  platform::WorkbookReader workbooks = {};                    // banking
  voice::VoicePlatform voice = {};
};

// What the services are made from besides the state's engines: values the start-up reads and
// the platform services of single domains.
struct DomainServiceInputs {
  // The stored close-to-tray switch.
  bool minimize_to_tray = true;
  // The system's own voice service; blank: this build has none.
  std::string voice_service_base = {};
  // The folder of the program's modules (the desktop control's); blank: beside the program.
  std::filesystem::path modules = {};
  // Where the economic calendar is asked; blank: the news provider's own service.
  std::string news_calendar_base = {};
  DomainPlatform platform = {};
};

void provide_domain_services(runtime::AppState& state, DomainServiceInputs inputs = {});

}  // namespace mirevast::app
