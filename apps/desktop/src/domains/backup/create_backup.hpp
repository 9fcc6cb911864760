#pragma once
// Writing a passphrase-sealed backup of the whole live database to a file the user chose.

#include <expected>
#include <filesystem>
#include <string_view>

#include "db/pool.hpp"
#include "domains/backup/backup_error.hpp"

namespace mirevast::backup {

inline constexpr std::size_t kShortestPassphrase = 8;  // characters, not bytes

// Refuses a destination holding a NUL or relative, a passphrase under eight characters, a
// destination inside the data folder or one that cannot be resolved, one in a system folder, and
// a name held by anything but a plain file (a device, a pipe, a socket, a folder, a link), in this
// order, before anything is written; the destination is replaced in one rename, so a failure leaves
// an earlier backup as it was. Notes the backup as the newest (db/backup_note.hpp), as sent to a
// browser under its file name when `downloaded`, and writes the audit entry "backup_created"
// after the file.
std::expected<void, BackupError> create_backup(db::Pool& pool,
                                               const std::filesystem::path& data_dir,
                                               std::string_view passphrase,
                                               const std::filesystem::path& destination,
                                               bool downloaded = false);

}  // namespace mirevast::backup
