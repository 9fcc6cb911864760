#pragma once
// The settings' answer to which provider, model and key the agent runs on while no hosted chat
// serves it: the agent reads no setting itself.

#include "assistant/agent/agent_service.hpp"

namespace mirevast::app {

agent::ProviderSource agent_provider_binding();

}  // namespace mirevast::app
