#include "domains/diagnostics/diagnostics_error.hpp"

#include "platform/file_error_text.hpp"

namespace mirevast::diagnostics {

std::string describe(const DiagnosticsError& error) {
  return "client error file: " + error.detail;
}

commands::CommandError to_failure(const DiagnosticsError& error) {
  return commands::command_error(platform::file_error_text(error.code));
}

}  // namespace mirevast::diagnostics
