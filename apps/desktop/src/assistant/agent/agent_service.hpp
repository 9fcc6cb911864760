#pragma once
// The agent's own state for the whole run: the tools the domains registered, the runs a call of
// this process is working on, how this process is named as a run's holder to other processes,
// and where the model of a run comes from while no hosted chat serves it (the provider the
// settings choose, and its stored key). Made once by the composition root, which fills the
// tools and reads the settings for it; reached as state.service<agent::AgentService>().

#include <memory>
#include <string>

#include "assistant/agent/run/run_locks.hpp"
#include "platform/process_markers.hpp"
#include "runtime/model_provider.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::agent {

struct AgentService {
  AgentService(tools::ToolRegistry registry, runtime::ProviderSource source,
               std::shared_ptr<platform::ProcessMarkers> markers)
      : tools(std::move(registry)),
        provider(std::move(source)),
        processes(std::move(markers)),
        holder(processes->own()) {}

  // The catalogue entries' addresses are the calls' for as long as the service lives.
  const tools::ToolRegistry tools;
  RunLeases leases;
  runtime::ProviderSource provider;
  std::shared_ptr<platform::ProcessMarkers> processes;
  std::string holder;  // this process's marker, written into the rows of the runs it works on
};

}  // namespace mirevast::agent
