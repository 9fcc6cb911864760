#pragma once
// The JSON value of the command layer. Member order is kept as written, since most records
// the front end reads give their members in a fixed order.

#include <optional>

#include <nlohmann/json.hpp>

#include "base/json_fwd.hpp"

namespace mirevast {

// An optional member as the front end reads it: the value, or null when there is none.
template <typename T>
Json or_null(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace mirevast
