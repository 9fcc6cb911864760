/*
 * Stores the tour flag as the text "true" under one settings key; any other stored text reads as
 * not done, and a database error is handed to the caller.
 */
#include "domains/settings/product_tour.hpp"

#include <string_view>

#include "base/try.hpp"
#include "db/settings_store.hpp"

namespace mirevast::settings {

namespace {

constexpr std::string_view kTourDoneKey = "product_tour_done";

}  // namespace

std::expected<bool, db::DbError> product_tour_done(sqlite3* db) {
  MIREVAST_TRY(const auto stored, db::get_setting(db, kTourDoneKey));
  return stored == "true";
}

std::expected<void, db::DbError> mark_product_tour_done(sqlite3* db) {
  return db::put_setting(db, kTourDoneKey, "true");
}

}  // namespace mirevast::settings
