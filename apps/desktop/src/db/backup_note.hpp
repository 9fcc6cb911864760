#pragma once
// Where the newest backup of the database lies, noted beside it in the data folder: when the
// database is damaged, emptied or replaced, it can no longer say so itself, and the user is told
// the way back to their data, at the start as well as at a read or a backup that meets damage.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "db/damage_check.hpp"

namespace mirevast::db {

inline constexpr std::string_view kBackupNoteFileName = "newest-backup";

// After a backup was written to `backup`, or sent to a browser under its file name
// (`downloaded`); a note that cannot be written is logged, the backup stands either way.
void note_written_backup(const std::filesystem::path& data_dir, const std::filesystem::path& backup,
                         bool downloaded);

struct NotedBackup {
  std::filesystem::path path;  // of a download, the name it was sent under
  bool downloaded = false;
  std::chrono::sys_seconds written;
};

std::optional<NotedBackup> newest_backup(const std::filesystem::path& data_dir);

// "Die neueste Sicherung ist <path> vom 03.03.2025 um 14:05.", or what is known of it instead.
std::string newest_backup_text(const std::filesystem::path& data_dir);

// Whether the engine said that the file is damaged or no database: by its result code, or, for a
// domain that kept only the engine's words, by the engine's fixed text for those codes.
bool is_damage_code(int code);
bool names_damage(std::string_view engine_text);

// The text of a database found damaged while the program runs: what is wrong, the newest backup
// and how to bring it back.
std::string damaged_database_text(const std::filesystem::path& data_dir);

// The same for a backup that found the damage first: it made no backup, so the newest one named
// is still a backup of a sound database.
std::string unbacked_damage_text(const std::filesystem::path& data_dir, Damage damage);

}  // namespace mirevast::db
