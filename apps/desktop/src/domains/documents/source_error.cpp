/*
 * Carries failures of the database layer into the archive's own error, and that error into the
 * German sentence the user sees. A database error enters through one of two converters, which
 * differ only in how they treat a missing row; describe later chooses the text by kind alone,
 * except for a full disk.
 */
#include "domains/documents/source_error.hpp"

#include "platform/file_error_text.hpp"

namespace mirevast::documents {

SourceError source_error(const db::DbError& error) {
  return {SourceError::Kind::database, error.message};
}

SourceError document_lookup_error(const db::DbError& error) {
  if (error.kind == db::DbErrorKind::row_not_found) {
    // The engine's message is dropped here, because describe has a fixed sentence for this kind
    // and never reads its detail.
    return {SourceError::Kind::not_in_account, {}};
  }
  return source_error(error);
}

std::string describe(const SourceError& error) {
  switch (error.kind) {
    case SourceError::Kind::database:
      // SQLite's full-disk failure arrives as kind database, so only its message tells it apart;
      // it then reads the same as Kind::disk_full.
      return db::names_full_disk(error.detail) ? platform::disk_full_text()
                                               : "Datenbankfehler: " + error.detail;
    case SourceError::Kind::storage:
      return "Die Datei konnte nicht gespeichert werden: " + error.detail;
    case SourceError::Kind::disk_full:
      return platform::disk_full_text();
    case SourceError::Kind::no_secure_id:
      return "Konnte keine sichere Kennung erzeugen";
    case SourceError::Kind::content_mismatch:
      return "Die gespeicherte Datei stimmt nicht mit dem Original überein.";
    case SourceError::Kind::not_in_account:
      return "Dieses Dokument gehört zu einem anderen Konto oder existiert nicht.";
    case SourceError::Kind::not_a_failure_state:
      return "Dieser Zustand beschreibt keinen Extraktionsfehler.";
    case SourceError::Kind::import_incomplete:
      return "Der Import konnte nicht abgeschlossen werden: " + error.detail;
    case SourceError::Kind::original_unreadable:
      return "Die gespeicherte Datei konnte nicht gelesen werden: " + error.detail;
  }
  // Reached only when kind holds none of the enumerators above, as every case returns.
  return error.detail;
}

}  // namespace mirevast::documents
