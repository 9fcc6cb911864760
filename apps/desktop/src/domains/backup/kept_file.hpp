#pragma once
// A file the program keeps for the user (an invoice's PDF or XRechnung, a data export), read to
// be handed to a browser. The path comes from the page, so it is taken only as written: below
// one of the kept folders of the data folder, with no link anywhere from that folder down and a
// file with no second name. The folder is opened once without following it, the file beneath
// that handle, and the bytes come from the descriptor that was checked: nothing swapped in
// between the check and the read is sent instead.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "domains/backup/backup_error.hpp"

namespace mirevast::backup {

// The file's bytes; not_kept for a path outside the kept folders or one that leads through a
// link, a file with a second hard link, or no regular file; kept_file_too_large beyond
// `max_bytes`; a file failure for anything else (a file that is not there).
std::expected<std::string, BackupError> read_kept_file(const std::filesystem::path& data_dir,
                                                       const std::filesystem::path& path,
                                                       std::uint64_t max_bytes);

}  // namespace mirevast::backup
