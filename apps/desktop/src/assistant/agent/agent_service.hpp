#pragma once
// The agent's own state for the whole run: the tools the domains registered, the runs a call of
// this process is working on, how this process is named as a run's holder to other processes,
// and where the model of a run comes from while no hosted chat serves it (the provider the
// settings choose, and its stored key). Made once by the composition root, which fills the
// tools and reads the settings for it; reached as state.service<agent::AgentService>().

#include <sqlite3.h>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assistant/agent/run/run_locks.hpp"
#include "db/db_error.hpp"
#include "platform/process_markers.hpp"
#include "platform/secret_store.hpp"
#include "platform/secret_text.hpp"
#include "tools/tool_registry.hpp"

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
  AgentService(tools::ToolRegistry registry, ProviderSource source,
               std::shared_ptr<platform::ProcessMarkers> markers)
      : tools(std::move(registry)),
        provider(std::move(source)),
        processes(std::move(markers)),
        holder(processes->own()) {}

  // The catalogue entries' addresses are the calls' for as long as the service lives.
  const tools::ToolRegistry tools;
  RunLeases leases;
  ProviderSource provider;
  std::shared_ptr<platform::ProcessMarkers> processes;
  std::string holder;  // this process's marker, written into the rows of the runs it works on
};

}  // namespace mirevast::agent
