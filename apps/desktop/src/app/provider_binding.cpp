#include "app/provider_binding.hpp"

#include "base/try.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/settings/provider_settings.hpp"

namespace mirevast::app {

namespace {

std::expected<runtime::ProviderChoice, db::DbError> chosen_provider(sqlite3* db) {
  MIREVAST_TRY(const settings::ProviderSettings chosen, settings::load_provider_settings(db));
  return runtime::ProviderChoice{chosen.active_provider, settings::active_provider_model(chosen)};
}

}  // namespace

runtime::ProviderSource provider_binding() {
  return {chosen_provider, settings::provider_call_key};
}

}  // namespace mirevast::app
