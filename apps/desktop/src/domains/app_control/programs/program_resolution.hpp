#pragma once
// Where each catalogue program lies on this machine right now, asked of the platform's lookup
// with the catalogue's templates expanded. Programs the user added are never looked up.

#include <optional>
#include <string>
#include <vector>

#include "platform/program_lookup.hpp"

namespace mirevast::app_control {

// One answer per catalogue entry, in catalogue order; all none without a lookup.
std::vector<std::optional<std::string>> resolve_catalog(platform::ProgramLookup* lookup);

}  // namespace mirevast::app_control
