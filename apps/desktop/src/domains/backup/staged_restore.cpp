/*
 * Splits a restore so that contents are checked while staging and the next start mainly moves
 * files. restore_from_backup decrypts the backup into memory, checks the image and lets
 * stage_image write it, encrypted, to a partial file that is verified and then renamed to
 * kPendingRestoreName. That name is the only signal between the two steps: apply_pending_restore
 * acts when it exists, so nothing incomplete may ever stand under it.
 */
#include "domains/backup/staged_restore.hpp"

#include <unistd.h>

#include <chrono>
#include <system_error>

#include "base/file_stamp.hpp"
#include "base/replace_file.hpp"
#include "base/try.hpp"
#include "db/encryption.hpp"
#include "db/statement.hpp"
#include "domains/backup/backup_file.hpp"
#include "domains/backup/backup_reader.hpp"
#include "domains/backup/image_check.hpp"
#include "domains/backup/pre_restore_copies.hpp"
#include "domains/backup/user_path.hpp"
#include "platform/file_error_text.hpp"

namespace mirevast::backup {

namespace {

namespace fs = std::filesystem;

// Call it directly after the failed system call, before another call can change the last error.
BackupError system_failure() {
  return file_failure(platform::last_system_error());
}

// The plain database inside the backup at `path`.
std::expected<WipedBytes, BackupError> open_backup_file(const fs::path& path,
                                                        std::string_view passphrase) {
  MIREVAST_TRY(auto reader, BackupReader::open(path));
  return open_backup(
      reader.size(), [&reader](std::span<std::uint8_t> into) { return reader.read(into); },
      passphrase);
}

// The staged copy must open under the device key and be whole before it may wait for a start.
std::expected<void, BackupError> verify_staged(const fs::path& path, const db::cipher::Key& key) {
  auto db = db::cipher::open(path, key, SQLITE_OPEN_READONLY);
  if (!db) {
    return std::unexpected(database_failure(db.error().message));
  }
  auto stmt = db::Statement::prepare(db->get(), "PRAGMA quick_check");
  auto row = stmt ? stmt->step() : std::expected<bool, db::DbError>(false);
  // A failed prepare was turned into a false row above, so this one test covers a failed prepare,
  // a failed step and a missing row, and column_text is reached only with a row in hand.
  if (!row || !*row || stmt->column_text(0) != "ok") {
    return std::unexpected(database_failure("the staged copy did not verify"));
  }
  return {};
}

// An encrypted copy of the image, complete on disk, under a name of its own.
std::expected<void, BackupError> write_encrypted_copy(sqlite3* image, const fs::path& path,
                                                      const db::cipher::Key& key) {
  if (auto copied = db::cipher::vacuum_into(image, path, key); !copied) {
    return std::unexpected(database_failure(copied.error().message));
  }
  if (auto synced = base::sync_file(path); !synced) {
    return std::unexpected(file_failure(synced.error()));
  }
  return verify_staged(path, key);
}

std::expected<void, BackupError> stage_image(sqlite3* image, const fs::path& data_dir,
                                             const db::cipher::Key& key) {
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  if (ec) {
    return std::unexpected(file_failure(ec));
  }
  const fs::path partial = data_dir / (std::string(kPendingRestoreName) + ".partial");
  // SQLite's VACUUM INTO fails on a target that already has content, so the remains of an
  // interrupted staging must go first.
  fs::remove(partial, ec);
  auto written = write_encrypted_copy(image, partial, key);
  // Both names are in the same folder, so the rename replaces an earlier staged restore in one
  // step, and only after the new copy has been synced and verified.
  if (written && ::rename(partial.c_str(), (data_dir / kPendingRestoreName).c_str()) != 0) {
    written = std::unexpected(system_failure());
  }
  if (!written) {
    // Only the partial file is cleaned up; a restore staged earlier keeps its name and still waits
    // for the next start.
    fs::remove(partial, ec);
    return written;
  }
  base::sync_folder(data_dir);
  return {};
}

std::expected<void, BackupError> move_file(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    return std::unexpected(system_failure());
  }
  return {};
}

// Moves the live database and its companions aside under one time stamp; an empty companion
// is removed instead.
std::expected<void, BackupError> move_live_aside(const fs::path& live) {
  // The name is chosen once, so that the database and its companions share one stamp and number
  // and are later pruned as one copy.
  const std::string aside =
      free_pre_restore_name(live, base::utc_file_stamp(std::chrono::system_clock::now()));
  std::error_code ec;
  // A missing live database is no error: an earlier start may have been interrupted after moving
  // it aside, and a new data folder has none.
  if (fs::exists(live, ec)) {
    if (auto moved = move_file(live, aside); !moved) {
      return moved;
    }
  }
  for (std::string_view suffix : kCompanionSuffixes) {
    const fs::path companion = live.string() + std::string(suffix);
    // Judges the entry itself and not a link's target, as the rename below also moves the link
    // itself.
    const auto status = fs::symlink_status(companion, ec);
    if (!fs::exists(status)) {
      continue;
    }
    // The journal kept empty between transactions holds nothing of the replaced database.
    if (fs::is_regular_file(status) && fs::file_size(companion, ec) == 0 && !ec &&
        fs::remove(companion, ec)) {
      continue;
    }
    if (auto moved = move_file(companion, aside + std::string(suffix)); !moved) {
      return moved;
    }
  }
  return {};
}

}  // namespace

std::expected<void, BackupError> restore_from_backup(std::string_view passphrase,
                                                     const fs::path& backup_path,
                                                     const fs::path& data_dir,
                                                     const db::cipher::Key& device_key) {
  MIREVAST_TRY(require_usable_path(backup_path));
  MIREVAST_TRY(auto plain, open_backup_file(backup_path, passphrase));
  // The image connection reads the bytes of `plain` in place. Declared after it, the connection is
  // destroyed first, so this order must stay.
  MIREVAST_TRY(auto image, open_image(plain));
  if (auto fits = check_image(image.get()); !fits) {
    return fits;
  }
  return stage_image(image.get(), data_dir, device_key);
}

bool has_pending_restore(const fs::path& data_dir) {
  // An error while looking counts as no pending restore, and the start then goes on with the live
  // database.
  std::error_code ec;
  return fs::exists(data_dir / kPendingRestoreName, ec);
}

std::expected<void, BackupError> apply_pending_restore(const fs::path& data_dir) {
  if (!has_pending_restore(data_dir)) {
    return {};
  }
  const fs::path live = data_dir / db::kDatabaseFileName;
  // The old files must be out of the way before the staged one takes the live name. A failure here
  // returns with the staged file still in place, so the next start tries again.
  if (auto aside = move_live_aside(live); !aside) {
    return aside;
  }
  base::sync_folder(data_dir);
  if (auto moved = move_file(data_dir / kPendingRestoreName, live); !moved) {
    return moved;
  }
  base::sync_folder(data_dir);
  // Pruning waits until the restored database has the live name, so a restore that fails earlier
  // deletes no old copy.
  prune_pre_restore_copies(data_dir);
  return {};
}

}  // namespace mirevast::backup
