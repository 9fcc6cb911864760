/*
 * Turns a cloud memory error into the command error that carries its description.
 */
#include "domains/memory/cloud_memory_error_commands.hpp"

namespace mirevast::memory {

commands::CommandError to_failure(const CloudMemoryError& error) {
  return commands::command_error(describe(error));
}

}  // namespace mirevast::memory
