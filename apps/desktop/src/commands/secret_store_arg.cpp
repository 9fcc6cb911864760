/*
 * Answers a borrowed pointer to the state's credential store; the state keeps owning it, so
 * callers neither delete it nor keep it longer than the state.
 */
#include "commands/secret_store_arg.hpp"

#include "base/try.hpp"
#include "commands/to_failure.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::commands {

Arg<platform::SecretStore*> secret_store(const Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, require_state(call));
  if (!state->secrets) {
    return std::unexpected(credential_failure("no credential store in the application state"));
  }
  return state->secrets.get();
}

}  // namespace mirevast::commands
