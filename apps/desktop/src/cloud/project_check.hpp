#pragma once
// Moving an installation off the retired hosted project: its stored addresses are replaced by
// the built-in ones, and the caller learns that the stored session belonged to the old project.

#include <sqlite3.h>

#include <expected>

#include "cloud/hosted_settings.hpp"
#include "db/db_error.hpp"
#include "db/pool.hpp"

namespace mirevast::cloud {

// When the stored project or functions address is the retired project's, rewrites the three
// connection keys with the built-in values (cloud_enabled is left alone) and answers true.
std::expected<bool, db::DbError> check_cloud_project(
    db::Pool& pool, const CloudConfig& config = built_in_cloud_config());

}  // namespace mirevast::cloud
