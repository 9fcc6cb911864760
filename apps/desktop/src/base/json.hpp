#pragma once
// The JSON value of the command layer. Member order is kept as written, since most records
// the front end reads give their members in a fixed order.

#include <nlohmann/json.hpp>

namespace mirevast {
using Json = nlohmann::ordered_json;
}
