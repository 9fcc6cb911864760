#pragma once
// The one error of the document archive. Its texts are shown to the user as they stand: the
// database and storage cases end with what the engine or the file system said.

#include <string>

#include "db/db_error.hpp"

namespace mirevast::documents {

struct SourceError {
  enum class Kind {
    database,             // detail: the database layer's message
    storage,              // detail: the file system's message
    disk_full,            // the disk has no room for the file
    no_secure_id,         // the random source failed while an id or token was drawn
    content_mismatch,     // a written original read back with other bytes
    not_in_account,       // no such document in this account (another's reads the same)
    not_a_failure_state,  // the failure writer was handed a state that is none
    import_incomplete,    // detail: why, in German
    original_unreadable,  // detail: why the stored original could not be read, in German
  };
  Kind kind;
  std::string detail;
};

SourceError source_error(const db::DbError& error);

// For a read of one document by id: a missing row is a document this account does not have,
// so a retry cannot help; any other failure stays a database error.
SourceError document_lookup_error(const db::DbError& error);

// The German display text.
std::string describe(const SourceError& error);

}  // namespace mirevast::documents
