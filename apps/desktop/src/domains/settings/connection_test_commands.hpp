#pragma once
// The settings page's connection tests: a model provider with its stored key (or the local
// server), the Vercel and Cloudflare tokens, and the local Ollama server's model list. A test
// reads the stored secret, makes one request and changes nothing.

#include "commands/registry.hpp"

namespace mirevast::settings {

void register_connection_test_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::settings
