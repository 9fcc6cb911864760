#pragma once
// The offline XRechnung validator beside the repository (../shared/validation/xrechnung), which
// checks a file as German public-sector receivers do: the UBL 2.1 schema, the EN 16931 rules
// and the XRechnung rules. It starts a JVM twice per file, so callers check their files side by
// side.

#include <filesystem>
#include <string>

namespace mirevast::testing {

struct XRechnungVerdict {
  bool accepted = false;
  std::string report;  // the validator's output
  double seconds = 0;
};

const std::filesystem::path& xrechnung_validator();

XRechnungVerdict validate_xrechnung(const std::filesystem::path& file);

}  // namespace mirevast::testing
