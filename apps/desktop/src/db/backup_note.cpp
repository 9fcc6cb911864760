/*
 * Keeps a small note of the newest backup in the data folder and builds the German damage texts
 * from it. note_written_backup replaces the note, newest_backup parses it, and newest_backup_text
 * makes a sentence of it that both damage texts embed. Nothing is cached: each text reads the note
 * afresh. A missing or malformed note counts as no known backup, never as an error.
 */
#include "db/backup_note.hpp"

#include <sqlite3.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "base/replace_file.hpp"
#include "base/zone_time.hpp"
#include "db/encryption.hpp"
#include "logging/logging.hpp"

namespace mirevast::db {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTarget = "mirevast::db";
// Longer than any path the system takes.
constexpr std::size_t kLongestNote = 4096;
// These two words are part of the note's format: they are written to it and compared on reading,
// so changing one makes notes already on disk count as malformed.
constexpr std::string_view kWritten = "file";
constexpr std::string_view kDownloaded = "download";

// 3 March 2025, 14:05 local time gives "03.03.2025 um 14:05".
std::string local_time_text(std::chrono::sys_seconds instant) {
  const base::LocalDateTime local = base::system_local_time_of(instant);
  return fmt::format("{:02}.{:02}.{} um {:02}:{:02}", local.day, local.month, local.year,
                     local.hour, local.minute);
}

// The error_code overload makes a missing or unreachable path answer false instead of throwing.
bool is_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The whole text has to be a number: "1700000000" passes, "1700000000x" stops before the x and is
// refused, and an empty text is refused by from_chars itself.
std::optional<std::chrono::sys_seconds> seconds_in(const std::string& text) {
  std::int64_t seconds = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return std::chrono::sys_seconds(std::chrono::seconds(seconds));
}

std::string damage_text(Damage damage) {
  switch (damage) {
    case Damage::unreadable:
      return "Ein Teil davon lässt sich nicht mehr lesen.";
    case Damage::dangling_references:
      return "Einträge darin verweisen auf andere, die in ihr fehlen, wie es eine Kopie mitten "
             "in einem Schreibvorgang hinterlässt.";
  }
  return {};
}

// `between` has to bring its own leading space, because the format puts none before it; when it is
// empty, one space still parts the damage sentence from the backup sentence.
std::string damage_with_way_back(const fs::path& data_dir, Damage damage,
                                 std::string_view between) {
  return fmt::format(
      "Die Datenbank {} ist beschädigt: {}{} {} Eine Sicherung spielst du unter Einstellungen → "
      "Backup & Daten → Backup wiederherstellen ein; sie gilt nach einem Neustart von Mirevast.",
      (data_dir / kDatabaseFileName).string(), damage_text(damage), between,
      newest_backup_text(data_dir));
}

}  // namespace

// Three lines: the time in seconds since 1970, "file" or "download", and the path or name.
void note_written_backup(const fs::path& data_dir, const fs::path& backup, bool downloaded) {
  const auto now =
      std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
  const std::string text = fmt::format("{}\n{}\n{}\n", now.time_since_epoch().count(),
                                       downloaded ? kDownloaded : kWritten, backup.string());
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  auto written = base::replace_file(data_dir / kBackupNoteFileName, {data, text.size()});
  if (!written) {
    logging::warn(kTarget, "the note of the newest backup could not be written",
                  {{"error", written.error().message()}});
  }
}

std::optional<NotedBackup> newest_backup(const fs::path& data_dir) {
  std::ifstream in(data_dir / kBackupNoteFileName);
  std::string time, how, place;
  // The reads stop at the first missing line, and anything after the third line is ignored. An
  // unknown second line refuses the note rather than guessing which kind of backup it was.
  if (!std::getline(in, time) || !std::getline(in, how) || !std::getline(in, place) ||
      place.empty() || place.size() > kLongestNote || (how != kWritten && how != kDownloaded)) {
    return std::nullopt;
  }
  const auto written = seconds_in(time);
  if (!written) {
    return std::nullopt;
  }
  return NotedBackup{place, how == kDownloaded, *written};
}

std::string newest_backup_text(const fs::path& data_dir) {
  const auto noted = newest_backup(data_dir);
  if (!noted) {
    return "Eine Sicherung, die Mirevast geschrieben hat, ist nicht bekannt.";
  }
  const std::string when = local_time_text(noted->written);
  // A download is known only by its file name, not by where the browser put it, so this case comes
  // before the check for the file, which would look in the wrong place.
  if (noted->downloaded) {
    return fmt::format("Die neueste Sicherung hast du am {} als {} im Browser heruntergeladen.",
                       when, noted->path.string());
  }
  // The user may have moved or deleted the backup since; the text then still says where it was
  // written.
  if (!is_file(noted->path)) {
    return fmt::format(
        "Die neueste Sicherung hat Mirevast am {} nach {} geschrieben; dort liegt sie nicht mehr.",
        when, noted->path.string());
  }
  return fmt::format("Die neueste Sicherung ist {} vom {}.", noted->path.string(), when);
}

bool is_damage_code(int code) {
  // Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
  // 267 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Searches for the fixed text anywhere, so words a domain put around the engine's message do no
// harm.
bool names_damage(std::string_view engine_text) {
  return engine_text.find(sqlite3_errstr(SQLITE_CORRUPT)) != std::string_view::npos ||
         engine_text.find(sqlite3_errstr(SQLITE_NOTADB)) != std::string_view::npos;
}

std::string damaged_database_text(const fs::path& data_dir) {
  return damage_with_way_back(data_dir, Damage::unreadable, "");
}

std::string unbacked_damage_text(const fs::path& data_dir, Damage damage) {
  return damage_with_way_back(
      data_dir, damage,
      " Davon legt Mirevast keine Sicherung an: Sie würde die Schäden als neueste Sicherung "
      "festhalten.");
}

}  // namespace mirevast::db
