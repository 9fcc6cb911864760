#include "domains/diagnostics/diagnostics_error.hpp"

namespace mirevast::diagnostics {

std::string describe(const DiagnosticsError& error) {
  return "client error file: " + error.detail;
}

commands::CommandError to_failure(const DiagnosticsError& error) {
  return commands::command_error(error.detail);
}

}  // namespace mirevast::diagnostics
