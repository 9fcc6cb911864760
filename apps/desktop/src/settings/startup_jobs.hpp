#pragma once
// The settings' start-up jobs: moving an installation off the retired hosted project (third,
// right after the database opens) and reading the close-to-tray flag (last).

#include <expected>

#include "db/db_error.hpp"
#include "db/pool.hpp"
#include "platform/secret_store.hpp"
#include "settings/cloud_settings.hpp"

namespace mirevast::settings {

// The stored "minimize_to_tray": true exactly for "true", and true when there is no row or the
// database cannot be read. Never fails.
bool read_minimize_to_tray(db::Pool& pool);

// When the stored project or functions address is the retired project's, rewrites the three
// connection keys with the built-in values (cloud_enabled is left alone) and answers true.
std::expected<bool, db::DbError> check_cloud_project(
    db::Pool& pool, const CloudConfig& config = built_in_cloud_config());

// check_cloud_project as the start-up runs it: after a switch the stored session belonged to
// the retired project and is deleted, so the next start asks for a sign-in. Failures are
// logged; start-up goes on either way.
void run_cloud_project_check(db::Pool& pool, platform::SecretStore& secrets,
                             const CloudConfig& config = built_in_cloud_config());

}  // namespace mirevast::settings
