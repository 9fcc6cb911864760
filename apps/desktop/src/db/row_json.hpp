#pragma once
// One result row as a JSON object, column name → stored value, keys in byte order.

#include <nlohmann/json.hpp>

#include "db/statement.hpp"

namespace mirevast::db {

// Integers stay integers, non-finite reals become null, blobs standard Base64 with padding.
nlohmann::json row_to_json(const Statement& row);

}  // namespace mirevast::db
