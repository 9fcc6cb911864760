#pragma once
// Which model provider answers chat turns by default, and the local Ollama server's model.
// Neither is checked against a list: any text is kept as given.

#include <sqlite3.h>

#include <expected>
#include <string>

#include "base/record_form.hpp"
#include "db/db_error.hpp"
#include "db/settings_store.hpp"

namespace mirevast::settings {

struct ProviderSettings {
  std::string active_provider = "ollama";
  std::string ollama_model = "llama3.1";

  bool operator==(const ProviderSettings&) const = default;
};

ProviderSettings default_provider_settings();

// {"activeProvider", "ollamaModel"}, both required strings.
const base::RecordForm<ProviderSettings>& provider_settings_form();

std::expected<ProviderSettings, db::DbError> load_provider_settings(sqlite3* db);
std::expected<void, db::DbError> store_provider_settings(sqlite3* db,
                                                         const ProviderSettings& settings);

}  // namespace mirevast::settings
