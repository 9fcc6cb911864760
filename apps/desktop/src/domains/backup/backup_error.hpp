#pragma once
// The one error of backup and restore. Its description is German, since the user reads it: as
// a command's failure, and after "Wiederherstellung fehlgeschlagen: " when a staged restore
// stops the start.

#include <string>
#include <system_error>

#include "db/damage_check.hpp"

namespace mirevast::backup {

struct BackupError {
  enum class Kind {
    database,              // a statement or the pool failed
    file,                  // a file could not be read, written or moved
    encryption,            // key derivation or encryption failed
    not_a_backup,          // no backup, or its content is no database
    wrong_password,        // the tag did not verify
    damaged_database,      // the sealed database fails its integrity check
    live_damaged,          // the live database is damaged: no backup is made of it
    incompatible,          // the sealed database was made by a build this one cannot continue
    destination_refused,   // the destination lies inside the data folder, or cannot be resolved
    destination_not_file,  // something other than a plain file has the destination's name
    system_folder,         // the destination lies under /dev, /proc or /sys
    path_refused,          // the path holds a NUL, which would cut it short at the system call
    path_relative,         // the path names no place of its own, only one below the working folder
    passphrase_too_short,  // under eight characters
    not_kept,              // a download asked for a file that is none of the kept ones
    kept_file_too_large,   // a kept file larger than a download may carry
    audit                  // the backup stands, its audit entry could not be written
  };
  Kind kind;
  std::string detail;                          // the engine's text, where one belongs
  std::error_code code = {};                   // why a file operation failed
  db::Damage damage = db::Damage::unreadable;  // of live_damaged
};

std::string describe(const BackupError& error);

BackupError database_failure(std::string detail);
BackupError file_failure(std::error_code code);
BackupError backup_failure(BackupError::Kind kind);
BackupError live_damage_failure(db::DamageFound found);

}  // namespace mirevast::backup
