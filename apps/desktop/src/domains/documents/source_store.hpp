#pragma once
// The archive's single-statement reads and writes on one connection: every read names the
// account scope, so another account's document reads as a missing one.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "db/pool.hpp"
#include "domains/documents/source_error.hpp"
#include "domains/documents/source_record.hpp"

namespace mirevast::documents {

// The document as it stands now, on a connection of its own; the database's text for any
// failure, a missing row included.
std::expected<Source, SourceError> load_source(db::Pool& pool, std::string_view scope,
                                               std::string_view id);

// Whether the scope has a document of this id; writers of a document's passages or state ask
// it first inside their transaction.
std::expected<bool, db::DbError> source_exists(sqlite3* db, std::string_view id,
                                               std::string_view scope);

// A received document whose original verified becomes stored, whoever's import it was.
std::expected<void, db::DbError> mark_stored(sqlite3* db, std::string_view id);

// How far reading got: the state, the extractor with this build's version, and the note for the
// user (NULL when none).
std::expected<void, db::DbError> set_document_reading(sqlite3* db, std::string_view scope,
                                                      std::string_view id, SourceState state,
                                                      std::string_view extractor,
                                                      const std::optional<std::string_view>& note);

// The scope's current documents, newest arrival first, in every state.
std::expected<std::vector<Source>, db::DbError> list_sources(sqlite3* db, std::string_view scope);

// One arrival of a document's bytes.
struct SourceArrival {
  std::string origin;
  std::optional<std::string> arrived_as;
  std::string received_at;
};

Json source_arrival_json(const SourceArrival& arrival);

// Every arrival of the document, oldest first; none for another account's document.
std::expected<std::vector<SourceArrival>, db::DbError> source_arrivals(sqlite3* db,
                                                                       std::string_view scope,
                                                                       std::string_view id);

// The version of the scope that names this id as its predecessor; the first the database
// yields when several do.
std::expected<std::optional<Source>, db::DbError> find_successor(sqlite3* db,
                                                                 std::string_view scope,
                                                                 std::string_view id);

// The number of passages of the document; 0 when it cannot be read, since it only enriches an
// answer.
std::int64_t count_passages(sqlite3* db, std::string_view id);

}  // namespace mirevast::documents
