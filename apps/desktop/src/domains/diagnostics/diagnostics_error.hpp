#pragma once
// The one error of the diagnostics domain: the client error file could not be written.

#include <string>
#include <system_error>

namespace mirevast::diagnostics {

struct DiagnosticsError {
  enum class Kind { file };
  Kind kind;
  std::string detail;    // the file system's text, for the log
  std::error_code code;  // the failure, from which the user's text is chosen
};

std::string describe(const DiagnosticsError& error);

}  // namespace mirevast::diagnostics
