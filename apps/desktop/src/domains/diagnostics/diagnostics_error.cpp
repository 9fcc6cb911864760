/*
 * Builds the log text of a DiagnosticsError from its detail; the error code is left out.
 */
#include "domains/diagnostics/diagnostics_error.hpp"

namespace mirevast::diagnostics {

std::string describe(const DiagnosticsError& error) {
  return "client error file: " + error.detail;
}

}  // namespace mirevast::diagnostics
