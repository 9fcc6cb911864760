#pragma once
// The application's credential store for a command that reads or writes a secret; a state
// without one fails with the shared credential text.

#include "commands/args.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::commands {

Arg<platform::SecretStore*> secret_store(const Call& call);

}  // namespace mirevast::commands
