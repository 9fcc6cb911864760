#include "domains/app_control/programs/released_programs.hpp"

#include "domains/app_control/app_control_service.hpp"
#include "domains/app_control/programs/app_access_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::app_control {

std::vector<std::string> filter_usable_apps(std::span<const AppAccessEntry> entries) {
  std::vector<std::string> names;
  for (const AppAccessEntry& entry : entries) {
    if (entry.status == AppStatus::allowed && entry.installed) {
      names.push_back(entry.display_name);
    }
  }
  return names;
}

std::vector<std::string> stored_released_programs(runtime::AppState& state, sqlite3* db) {
  auto entries = load_app_access(db, state.service<AppControlService>().programs());
  if (!entries) {
    return {};
  }
  return filter_usable_apps(*entries);
}

}  // namespace mirevast::app_control
