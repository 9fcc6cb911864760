/*
 * Turns a DiagnosticsError into a command failure, with the text chosen from its error code alone.
 */
#include "domains/diagnostics/diagnostics_error_commands.hpp"

#include "platform/file_error_text.hpp"

namespace mirevast::diagnostics {

commands::CommandError to_failure(const DiagnosticsError& error) {
  return commands::command_error(platform::file_error_text(error.code));
}

}  // namespace mirevast::diagnostics
