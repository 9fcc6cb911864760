#include "db/open.hpp"

#include "base/try.hpp"
#include "db/encryption.hpp"
#include "db/first_database.hpp"
#include "db/migrations.hpp"
#include "logging/logging.hpp"

namespace mirevast::db {

namespace {

constexpr std::string_view kTarget = "mirevast::db";

// The key for the live file. A file that is still plain SQLite (its encryption did not complete
// this start) is opened without one, so the program goes on with it as the start-up announced;
// the next start tries the encryption again.
std::expected<std::optional<cipher::Key>, std::string> key_for(platform::SecretStore& store,
                                                               const std::filesystem::path& file) {
  if (database_file_state(file) == DatabaseFileState::plaintext) {
    logging::warn(kTarget, "opening the database without encryption until its migration succeeds");
    return std::optional<cipher::Key>{};
  }
  auto key = load_or_create_database_key(store, file);
  if (!key) {
    return std::unexpected("could not obtain the database encryption key from the OS keychain: " +
                           describe(key.error()));
  }
  auto literal = database_key_literal(*key);
  platform::wipe_string(*key);
  if (!literal) {
    return std::unexpected("could not obtain the database encryption key from the OS keychain: " +
                           describe(literal.error()));
  }
  auto parsed = cipher::Key::parse(*literal);
  platform::wipe_string(*literal);
  return parsed;
}

}  // namespace

std::expected<std::shared_ptr<Pool>, std::string> open_database(
    platform::SecretStore& store, const std::filesystem::path& data_dir, PoolSettings settings) {
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);
  if (ec) {
    return std::unexpected(ec.message());
  }
  auto file = data_dir / kDatabaseFileName;
  MIREVAST_TRY(auto key, key_for(store, file));
  MIREVAST_TRY(create_missing_database(file, key));
  auto pool = Pool::open(file, std::move(key), settings);
  if (!pool) {
    return std::unexpected(pool.error().message);
  }
  {
    auto connection = (*pool)->acquire();
    if (!connection) {
      return std::unexpected(connection.error().message);
    }
    if (auto migrated = run_migrations(connection->get()); !migrated) {
      return std::unexpected(migrated.error().message);
    }
  }
  return std::move(*pool);
}

}  // namespace mirevast::db
