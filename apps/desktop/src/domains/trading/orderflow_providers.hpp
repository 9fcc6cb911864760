#pragma once
// The order-flow data sources the program knows, as the JSON array the front end lists; only those
// marked implemented can be used.

#include "base/json.hpp"

namespace mirevast::trading {

Json orderflow_providers_json();

}  // namespace mirevast::trading
