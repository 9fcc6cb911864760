/*
 * Ties the provider choice and the local model to two stored settings through one record form that
 * loading and storing share, and names the model that goes with the active provider.
 */
#include "domains/settings/provider_settings.hpp"

namespace mirevast::settings {

ProviderSettings default_provider_settings() {
  return ProviderSettings{};
}

std::string active_provider_model(const ProviderSettings& settings) {
  if (settings.active_provider == "ollama") {
    return settings.ollama_model;
  }
  if (settings.active_provider == "anthropic") {
    return "claude-sonnet-4-5";
  }
  // Covers "openai" and any id not tested above, so a provider added to kChatProviders gets this
  // model until it has a branch of its own.
  return "gpt-4o-mini";
}

const base::RecordForm<ProviderSettings>& provider_settings_form() {
  static const base::RecordForm<ProviderSettings> form{
      "ProviderSettings",
      {
          base::field("activeProvider", "active_provider", &ProviderSettings::active_provider,
                      base::KnownTextForm{{}, kChatProviders}),
          base::field("ollamaModel", "ollama_model", &ProviderSettings::ollama_model,
                      base::TextForm{}),
      }};
  return form;
}

std::expected<ProviderSettings, db::DbError> load_provider_settings(sqlite3* db) {
  return db::load_record(db, provider_settings_form(), default_provider_settings());
}

std::expected<void, db::DbError> store_provider_settings(sqlite3* db,
                                                         const ProviderSettings& settings) {
  return db::store_record(db, provider_settings_form(), settings);
}

}  // namespace mirevast::settings
