#pragma once
// The administration function's parameter objects and the audit export are assembled at run
// time, so their members are written in one order that does not depend on how they were put
// together or how the hosted service sent them: ascending byte order of the names, at every
// level.

#include "base/json.hpp"

namespace mirevast::admin {

// The same value with the members of every object, nested ones included, in byte order.
Json with_sorted_members(const Json& value);

}  // namespace mirevast::admin
