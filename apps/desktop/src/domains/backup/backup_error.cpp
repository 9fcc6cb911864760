/*
 * Builds backup errors and turns them into the German sentence the user reads. The kind decides
 * the sentence, and only some kinds use the other fields: database and audit errors append
 * `detail`, file errors use `code`. A damaged live database carries its detail and damage for
 * other code, since its sentence here shows neither.
 */
#include "domains/backup/backup_error.hpp"

#include "platform/file_error_text.hpp"

namespace mirevast::backup {

std::string describe(const BackupError& error) {
  using Kind = BackupError::Kind;
  const std::string& detail = error.detail;
  // There is no default case, so a compiler that checks enum switches can point out a kind that
  // was added without a text.
  switch (error.kind) {
    case Kind::database:
    case Kind::audit:
      return "Datenbankfehler: " + detail;
    case Kind::file:
      return "Dateifehler: " + platform::file_error_text(error.code);
    case Kind::encryption:
      return "Verschlüsselung fehlgeschlagen";
    case Kind::not_a_backup:
      return "Diese Datei ist kein Mirevast-Backup oder ist beschädigt";
    case Kind::wrong_password:
      return "Falsches Passwort oder beschädigte Datei";
    case Kind::damaged_database:
      return "Die Datenbank in diesem Backup ist beschädigt und kann nicht wiederhergestellt "
             "werden.";
    case Kind::live_damaged:
      return "Die Datenbank ist beschädigt; davon legt Mirevast keine Sicherung an.";
    case Kind::incompatible:
      return "Dieses Backup stammt von einer anderen Mirevast-Version und kann mit dieser "
             "Version nicht wiederhergestellt werden.";
    case Kind::destination_refused:
      return "Das Backup kann nicht im Datenordner von Mirevast gespeichert werden. Bitte wähle "
             "einen anderen Ort.";
    case Kind::destination_not_file:
      return "Am gewählten Ort liegt keine gewöhnliche Datei. Bitte wähle einen anderen "
             "Dateinamen.";
    case Kind::system_folder:
      return "In Systemordnern (/dev, /proc, /sys) kann kein Backup gespeichert werden. Bitte "
             "wähle einen anderen Ort.";
    case Kind::path_refused:
      return "Dieser Pfad enthält ein unzulässiges Zeichen. Bitte wähle einen anderen Ort.";
    case Kind::path_relative:
      return "Der Pfad muss vollständig sein (beginnend mit /). Bitte wähle den Ort über den "
             "Dateidialog.";
    case Kind::passphrase_too_short:
      return "Das Backup-Passwort muss mindestens 8 Zeichen haben.";
    case Kind::not_kept:
      return "Diese Datei gehört nicht zu den Dateien des Programms.";
    case Kind::kept_file_too_large:
      return "Die Datei ist zu groß zum Herunterladen.";
  }
  // Reached only if `kind` holds a value outside the enumerators.
  return {};
}

BackupError database_failure(std::string detail) {
  return BackupError{BackupError::Kind::database, std::move(detail)};
}

// The detail stays empty because describe() builds the sentence from the code alone.
BackupError file_failure(std::error_code code) {
  return BackupError{BackupError::Kind::file, {}, code};
}

// Suits the kinds whose sentence stands by itself; for Kind::database the text would end after the
// colon, with no detail.
BackupError backup_failure(BackupError::Kind kind) {
  return BackupError{kind, {}};
}

BackupError live_damage_failure(db::DamageFound found) {
  // Only the detail string is moved out of `found`, so its damage value can still be read on the
  // next line.
  BackupError error{BackupError::Kind::live_damaged, std::move(found.detail)};
  error.damage = found.damage;
  return error;
}

}  // namespace mirevast::backup
