#include "db/open.hpp"

#include <future>

#include "base/try.hpp"
#include "db/encryption.hpp"
#include "db/first_database.hpp"
#include "db/migrations.hpp"
#include "logging/logging.hpp"

namespace mirevast::db {

namespace {

constexpr std::string_view kTarget = "mirevast::db";

constexpr std::string_view kKeyFailure =
    "could not obtain the database encryption key from the OS keychain: ";

// The start-up's text of a key that cannot be had; the store's own words go to the log.
std::string key_failure(const DbEncryptionError& error) {
  logging::error(kTarget, "database key error", {{"error", log_text(error)}});
  return std::string(kKeyFailure) + describe(error);
}

// The key for the live file, and a key this start made, which is still to be stored.
struct LiveKey {
  std::optional<cipher::Key> key;
  std::optional<platform::SecretText> unstored;
};

// A file that is still plain SQLite (its encryption did not complete this start) is opened
// without a key, so the program goes on with it as the start-up announced; the next start
// tries the encryption again.
std::expected<LiveKey, std::string> key_for(platform::SecretStore& store,
                                            const std::filesystem::path& file) {
  if (database_file_state(file) == DatabaseFileState::plaintext) {
    logging::warn(kTarget, "opening the database without encryption until its migration succeeds");
    return LiveKey{};
  }
  auto found = find_or_make_database_key(store, file);
  if (!found) {
    return std::unexpected(key_failure(found.error()));
  }
  auto literal = database_key_literal(found->key.view());
  if (!literal) {
    return std::unexpected(key_failure(literal.error()));
  }
  auto parsed = cipher::Key::parse(*literal);
  platform::wipe_string(*literal);
  LiveKey live{std::move(parsed), std::nullopt};
  if (found->made) {
    live.unstored = std::move(found->key);
  }
  return live;
}

// The file as it is, or a new one built while the store writes the key made for it (writing
// to the keyring takes about as long as building the schema); the new file is put in place
// only once the key is stored.
std::expected<void, std::string> ensure_database(platform::SecretStore& store,
                                                 const std::filesystem::path& file,
                                                 const LiveKey& live) {
  if (!live.unstored) {
    return create_missing_database(file, live.key);
  }
  auto stored =
      std::async(std::launch::async, [&] { return store_database_key(store, *live.unstored); });
  return create_missing_database(file, live.key, [&]() -> std::expected<void, std::string> {
    if (auto kept = stored.get(); !kept) {
      return std::unexpected(std::string(kKeyFailure) + describe(kept.error()));
    }
    return {};
  });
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
  MIREVAST_TRY(LiveKey live, key_for(store, file));
  MIREVAST_TRY(ensure_database(store, file, live));
  auto pool = Pool::open(file, std::move(live.key), settings);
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
