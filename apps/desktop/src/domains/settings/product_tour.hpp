#pragma once
// Whether the product tour was finished or skipped on this profile. The front end keeps the
// same flag in the browser view's storage, which belongs to the page's origin: a served page
// that comes back on another port starts with empty storage, and the tour must not start again
// for a profile that has seen it.

#include <sqlite3.h>

#include <expected>

#include "db/db_error.hpp"

namespace mirevast::settings {

std::expected<bool, db::DbError> product_tour_done(sqlite3* db);
std::expected<void, db::DbError> mark_product_tour_done(sqlite3* db);

}  // namespace mirevast::settings
