#pragma once
// The canonical text of a write's request, which decides whether a second attempt is a retry
// of the first: compact JSON, object members in ascending byte order of their keys at every
// depth, arrays as given, numbers as read (so 100 and 100.0 differ). Member order never
// matters; everything else does.

#include <string>

#include "base/json.hpp"

namespace mirevast::write_intents {

// The empty text when the value cannot be written (a text that is not UTF-8).
std::string canonical_arguments(const Json& value);

}  // namespace mirevast::write_intents
