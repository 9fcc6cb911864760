#pragma once
// A new database in one step. Replaying every migration with a sync per commit made the first
// start slow; when no database file exists yet, the migrations run into a file beside it with
// syncing off, which is synced once and renamed into place. A start stopped at any moment leaves
// no database or a whole one, and its record of versions and checksums is the one the
// migrations write one by one. An existing file keeps the one-by-one road.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "db/cipher/key.hpp"

namespace mirevast::db {

// What must succeed before the database can be used (the storing of a key made for it): run
// once the new file is built and before it is put in place, or at once when there is nothing
// to build. Its failure leaves no database.
using BeforePlacing = std::function<std::expected<void, std::string>()>;

// Nothing to do when `file` exists. The caller holds the start's lock (db/start_lock.hpp), so
// no start beside it builds the file at the same time. Fails with an English text for the log;
// no half-built file stays.
std::expected<void, std::string> create_missing_database(const std::filesystem::path& file,
                                                         const std::optional<cipher::Key>& key,
                                                         const BeforePlacing& before_placing = {});

}  // namespace mirevast::db
