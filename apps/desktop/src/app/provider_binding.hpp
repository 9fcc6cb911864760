#pragma once
// The settings' answer to which provider, model and key the chat answers and the agent runs on
// while no hosted chat serves them: neither reads a setting itself.

#include "runtime/model_provider.hpp"

namespace mirevast::app {

runtime::ProviderSource provider_binding();

}  // namespace mirevast::app
