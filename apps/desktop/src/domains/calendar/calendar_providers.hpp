#pragma once
// The calendar services whose feeds the program can subscribe to, with the note that tells the user
// where to find the feed address, and why a service cannot be used when it cannot.

#include "base/json.hpp"

namespace mirevast::calendar {

Json calendar_providers_json();

}  // namespace mirevast::calendar
