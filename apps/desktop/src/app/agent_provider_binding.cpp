#include "app/agent_provider_binding.hpp"

#include "base/try.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/settings/provider_settings.hpp"

namespace mirevast::app {

namespace {

std::expected<agent::ProviderChoice, db::DbError> chosen_provider(sqlite3* db) {
  MIREVAST_TRY(const settings::ProviderSettings chosen, settings::load_provider_settings(db));
  return agent::ProviderChoice{chosen.active_provider, settings::active_provider_model(chosen)};
}

}  // namespace

agent::ProviderSource agent_provider_binding() {
  return {chosen_provider, settings::load_provider_api_key};
}

}  // namespace mirevast::app
