#pragma once
// The agent's own state for the whole run: the runs a call of this process is working on, and
// where the model of a run comes from while no hosted chat serves it (the provider the
// settings choose, and its stored key). Made once by the composition root, which reads the
// settings for it; reached as state.service<agent::AgentService>().

#include <sqlite3.h>

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "assistant/agent/run/run_locks.hpp"
#include "db/db_error.hpp"
#include "platform/secret_store.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::agent {

struct ProviderChoice {
  std::string provider_id;
  std::string model;
};

struct ProviderSource {
  std::function<std::expected<ProviderChoice, db::DbError>(sqlite3* db)> choice;
  // The key of a provider that needs one; none when the store holds none.
  std::function<platform::StoreResult<std::optional<platform::SecretText>>(
      platform::SecretStore& store, std::string_view provider_id)>
      key;
};

struct AgentService {
  explicit AgentService(ProviderSource source) : provider(std::move(source)) {}

  RunLeases leases;
  ProviderSource provider;
};

}  // namespace mirevast::agent
