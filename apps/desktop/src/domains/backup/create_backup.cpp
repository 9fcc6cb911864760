#include "domains/backup/create_backup.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "base/path_inside.hpp"
#include "base/replace_file.hpp"
#include "base/try.hpp"
#include "db/backup_note.hpp"
#include "db/damage_check.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/backup/backup_file.hpp"
#include "domains/backup/plain_image.hpp"
#include "domains/backup/user_path.hpp"

namespace mirevast::backup {

namespace {

std::size_t character_count(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Only a sound database is copied: a backup of damage would become the newest backup, the one
// every later damage text sends the user back to.
std::expected<WipedBytes, BackupError> live_image(db::Pool& pool) {
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(database_failure(connection.error().message));
  }
  auto damage = db::find_damage(connection->get());
  if (!damage) {
    return std::unexpected(database_failure(damage.error().message));
  }
  if (*damage) {
    return std::unexpected(live_damage_failure(std::move(**damage)));
  }
  return plain_database_image(connection->get());
}

// The plain image lives only until it is sealed.
std::expected<std::vector<std::uint8_t>, BackupError> sealed_image(db::Pool& pool,
                                                                   std::string_view passphrase) {
  MIREVAST_TRY(const WipedBytes plain, live_image(pool));
  return seal_backup(plain.view(), passphrase);
}

// The rename would put the backup in place of whatever has the name, a device included.
std::expected<void, BackupError> check_destination(const std::filesystem::path& destination) {
  for (const char* system : {"/dev", "/proc", "/sys"}) {
    if (!base::path_outside(destination, system)) {
      return std::unexpected(backup_failure(BackupError::Kind::system_folder));
    }
  }
  struct stat found {};
  if (::lstat(destination.c_str(), &found) != 0) {
    if (errno == ENOENT) {
      return {};
    }
    return std::unexpected(file_failure({errno, std::generic_category()}));
  }
  if (!S_ISREG(found.st_mode)) {
    return std::unexpected(backup_failure(BackupError::Kind::destination_not_file));
  }
  return {};
}

}  // namespace

std::expected<void, BackupError> create_backup(db::Pool& pool,
                                               const std::filesystem::path& data_dir,
                                               std::string_view passphrase,
                                               const std::filesystem::path& destination,
                                               bool downloaded) {
  MIREVAST_TRY(require_usable_path(destination));
  if (character_count(passphrase) < kShortestPassphrase) {
    return std::unexpected(backup_failure(BackupError::Kind::passphrase_too_short));
  }
  // The live database, its journal and the staged restore must never be overwritten; a
  // destination that cannot be resolved may be any of them.
  if (!base::path_outside(destination, data_dir)) {
    return std::unexpected(backup_failure(BackupError::Kind::destination_refused));
  }
  MIREVAST_TRY(check_destination(destination));
  MIREVAST_TRY(const auto sealed, sealed_image(pool, passphrase));
  if (auto written = base::replace_file(destination, sealed); !written) {
    return std::unexpected(file_failure(written.error()));
  }
  db::note_written_backup(data_dir, downloaded ? destination.filename() : destination, downloaded);
  auto connection = pool.acquire();
  // The backup holds the whole database, every account's rows: an event of the device.
  auto audited =
      connection ? audit::insert_audit_log(connection->get(), audit::kDeviceScope, "backup_created",
                                           "account", std::nullopt, std::nullopt)
                 : std::unexpected(connection.error());
  if (!audited) {
    return std::unexpected(BackupError{BackupError::Kind::audit, audited.error().message});
  }
  return {};
}

}  // namespace mirevast::backup
