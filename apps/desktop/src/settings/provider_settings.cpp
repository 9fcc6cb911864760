/*
 * Ties the provider settings to their JSON names and storage keys, and runs loading and storing
 * over that one table.
 */
#include "settings/provider_settings.hpp"

namespace mirevast::settings {

ProviderSettings default_provider_settings() {
  // Value-initialises the record, so the defaults are those of the struct itself; loading starts
  // from this same function, which keeps the two from drifting apart.
  return ProviderSettings{};
}

const RecordForm<ProviderSettings>& provider_settings_form() {
  static const RecordForm<ProviderSettings> form{
      "ProviderSettings",
      {
          field("activeProvider", "active_provider", &ProviderSettings::active_provider,
                TextForm{}),
          field("ollamaModel", "ollama_model", &ProviderSettings::ollama_model, TextForm{}),
      }};
  return form;
}

std::expected<ProviderSettings, db::DbError> load_provider_settings(sqlite3* db) {
  return load_record(db, provider_settings_form(), default_provider_settings());
}

std::expected<void, db::DbError> store_provider_settings(sqlite3* db,
                                                         const ProviderSettings& settings) {
  return store_record(db, provider_settings_form(), settings);
}

}  // namespace mirevast::settings
