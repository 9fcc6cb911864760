/*
 * Runs the validator through the shell on one file and turns its output, exit status and running
 * time into a verdict.
 */
#include "support/xrechnung_validator.hpp"

#include <chrono>

#include "support/temp_profile.hpp"

namespace mirevast::testing {

const std::filesystem::path& xrechnung_validator() {
  static const std::filesystem::path validator = MIREVAST_XRECHNUNG_VALIDATOR;
  return validator;
}

XRechnungVerdict validate_xrechnung(const std::filesystem::path& file) {
  const auto started = std::chrono::steady_clock::now();
  const std::string out = shell_output("'" + xrechnung_validator().string() + "' '" +
                                       file.string() + "' 2>&1; echo \"exit=$?\"");
  XRechnungVerdict verdict;
  verdict.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The echo puts the exit status on the last line, so an "exit=0" earlier in the report does not
  // count.
  verdict.accepted = out.ends_with("exit=0\n");
  verdict.report = out;
  return verdict;
}

}  // namespace mirevast::testing
