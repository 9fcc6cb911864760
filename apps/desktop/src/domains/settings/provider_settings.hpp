#pragma once
// Which model provider answers chat turns by default, and the local Ollama server's model.
// The provider must be a registered one when saved; the model is any text, kept as given.

#include <sqlite3.h>

#include <array>
#include <expected>
#include <string>
#include <string_view>

#include "base/record_form.hpp"
#include "db/db_error.hpp"
#include "db/settings_store.hpp"

namespace mirevast::settings {

// The ids of the registered model providers, in their order of registration.
inline constexpr std::array<std::string_view, 3> kChatProviders = {"ollama", "openai", "anthropic"};

struct ProviderSettings {
  std::string active_provider = "ollama";
  std::string ollama_model = "llama3.1";

  bool operator==(const ProviderSettings&) const = default;
};

ProviderSettings default_provider_settings();

// The model a new conversation, or a task, of the active provider gets: the local model setting
// for "ollama", a fixed model of the account providers otherwise.
std::string active_provider_model(const ProviderSettings& settings);

// {"activeProvider", "ollamaModel"}, both required strings; activeProvider one of
// kChatProviders.
const base::RecordForm<ProviderSettings>& provider_settings_form();

std::expected<ProviderSettings, db::DbError> load_provider_settings(sqlite3* db);
std::expected<void, db::DbError> store_provider_settings(sqlite3* db,
                                                         const ProviderSettings& settings);

}  // namespace mirevast::settings
