#pragma once
// The canonical text of a write's request, which decides whether a second attempt is a retry
// of the first: the one canonical JSON form of base/canonical_json, which the agent's
// operation ids hash as well. Member order never matters; everything else does (100 and 100.0
// differ).

#include <string>

#include "base/json.hpp"

namespace mirevast::write_intents {

std::string canonical_arguments(const Json& value);

}  // namespace mirevast::write_intents
