#pragma once
// The programs on this device the assistant may operate: the ones the owner allowed that are
// present here. The model is told their names, so that it neither denies having access nor
// claims access it was not given.

#include <span>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "domains/app_control/programs/app_access_entry.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::app_control {

// The display names of the allowed, installed entries in list order; equal names both stay.
std::vector<std::string> filter_usable_apps(std::span<const AppAccessEntry> entries);

// Those of the stored list, with the machine searched for programs; none when the list cannot
// be read.
std::vector<std::string> stored_released_programs(runtime::AppState& state, sqlite3* db);

}  // namespace mirevast::app_control
