#pragma once
// The name of the command layer's JSON value without its definition, for headers that only
// pass it along: the whole library is parsed only where a value is built or read.

#include <nlohmann/json_fwd.hpp>

namespace mirevast {

using Json = nlohmann::ordered_json;

}  // namespace mirevast
