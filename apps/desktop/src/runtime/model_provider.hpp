#pragma once
// Where the model of a chat answer or an agent run comes from while no hosted chat serves it:
// the provider the settings choose, with its model, and the key it is called with. The
// composition root binds it to the settings (app/provider_binding.cpp), which neither the chat
// nor the agent includes.

#include <sqlite3.h>

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "ai_diru/provider.hpp"
#include "db/db_error.hpp"
#include "platform/secret_store.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::runtime {

struct ProviderChoice {
  std::string provider_id;
  std::string model;
};

struct ProviderSource {
  std::function<std::expected<ProviderChoice, db::DbError>(sqlite3* db)> choice;
  // The key the provider is called with: an empty one for a provider that needs none, none when
  // the store holds none.
  std::function<platform::StoreResult<std::optional<platform::SecretText>>(
      platform::SecretStore& store, const ai::AiProvider& provider)>
      key;
};

}  // namespace mirevast::runtime
