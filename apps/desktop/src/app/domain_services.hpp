#pragma once
// Makes every stateful domain's service and puts it into the state's slots: the one place that
// knows them all. The start-up calls it once, and so does every test state that runs commands,
// so that a command meets its service exactly as in the program.

#include <filesystem>
#include <string>

#include "runtime/app_state.hpp"

namespace mirevast::app {

// What the services are made from besides the state's engines: values the start-up reads.
struct DomainServiceInputs {
  // The stored close-to-tray switch.
  bool minimize_to_tray = true;
  // The system's own voice service; blank: this build has none.
  std::string voice_service_base = {};
  // The folder of the program's modules (the desktop control's); blank: beside the program.
  std::filesystem::path modules = {};
  // Where the economic calendar is asked; blank: the news provider's own service.
  std::string news_calendar_base = {};
};

void provide_domain_services(runtime::AppState& state, DomainServiceInputs inputs = {});

}  // namespace mirevast::app
