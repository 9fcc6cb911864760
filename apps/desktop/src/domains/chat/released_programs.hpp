#pragma once
// The programs on this device the assistant may operate: the ones the owner allowed that are
// present here. The model is told their names, so that it neither denies having access nor
// claims access it was not given.

#include <sqlite3.h>

#include <expected>
#include <string>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::chat {

struct AppAccessEntry {
  std::string display_name;
  std::string status;  // "not_asked", "allowed" or "denied"
  bool installed = false;
};

// Every stored program, by kind and then display name. Installed means the stored executable
// still exists or the program has a launch target; the catalogue is not searched again here.
std::expected<std::vector<AppAccessEntry>, db::DbError> load_app_access(sqlite3* db);

// The display names of the allowed, installed entries in list order; equal names both stay.
std::vector<std::string> filter_usable_apps(std::vector<AppAccessEntry> entries);

}  // namespace mirevast::chat
