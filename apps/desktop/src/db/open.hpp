#pragma once
// Opening the one database: the key from the credential store, the pool of keyed connections,
// and the schema brought to the newest version (a missing file is made in one step).

#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "db/pool.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::db {

// Fails with a text for the start-up's "Failed to setup app: " line; never with the key in it.
std::expected<std::shared_ptr<Pool>, std::string> open_database(
    platform::SecretStore& store, const std::filesystem::path& data_dir,
    PoolSettings settings = {});

}  // namespace mirevast::db
