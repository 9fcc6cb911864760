#pragma once
// The archive's vocabulary: one document version (a row of `sources`), the states a document
// passes through, the extractor and origin names, a quotable passage, a cross-reference between
// two documents, their JSON forms for the front end, and reading one document by id.

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "db/named_columns.hpp"

namespace mirevast::documents {

// In this order; the names are what the table's `state` holds.
enum class SourceState {
  received,                // the row is claimed, the bytes not yet confirmed on disk
  stored,                  // the original is on disk and verified, not yet read
  damaged,                 // the file on disk provably differs from the content hash
  extracted,               // text was read and nothing was left unread
  failed,                  // extraction was tried and did not work
  unsupported,             // no extractor for this format
  needs_text_recognition,  // readable format, but the file is a picture of text
  partially_extracted,     // passages exist and part of the file was not read
};

inline constexpr std::array<SourceState, 8> kSourceStates = {SourceState::received,
                                                             SourceState::stored,
                                                             SourceState::damaged,
                                                             SourceState::extracted,
                                                             SourceState::failed,
                                                             SourceState::unsupported,
                                                             SourceState::needs_text_recognition,
                                                             SourceState::partially_extracted};

std::string_view source_state_name(SourceState state);
std::optional<SourceState> parse_source_state(std::string_view name);

// received, stored, damaged: the bytes are not yet read.
bool is_import_state(SourceState state);
// failed, unsupported, needs_text_recognition: the states the failure writer may set.
bool is_extraction_failure_state(SourceState state);
// extracted, partially_extracted: the states whose passages are searched.
bool is_searchable_state(SourceState state);

// Document-level extractors, and the one a recognised passage carries itself.
inline constexpr std::string_view kTextExtractor = "mirevast-text";
inline constexpr std::string_view kRecognitionExtractor = "mirevast-ocr";
inline constexpr std::string_view kMixedExtractor = "mirevast-text+ocr";
inline constexpr std::string_view kExtractorVersion = "3";

// Where an arrival came from.
inline constexpr std::string_view kUploadOrigin = "upload";
inline constexpr std::string_view kBankingOrigin = "modul:banking";

// One document version of one account.
struct Source {
  std::string id;  // 32 lower-case hexadecimal characters
  std::string account_scope;
  std::optional<std::string> original_filename;
  std::string media_type;  // detected from the bytes
  std::optional<std::string> declared_media_type;
  std::int64_t byte_size = 0;
  std::string content_hash;  // SHA-256, 64 lower-case hexadecimal characters
  std::string stored_path;   // relative to the data folder
  std::string received_at;
  std::optional<std::string> business_date;
  std::string state;  // a source_state_name, compared as exact text
  std::optional<std::string> extractor;
  std::optional<std::string> extractor_version;
  std::optional<std::string> extraction_error;  // German, for the user
  std::optional<std::string> import_error;      // German, for the user
  std::optional<std::string> import_writer;     // never sent to the front end
  std::int64_t version = 1;
  std::optional<std::string> supersedes_id;
  std::optional<std::string> document_key;
};

// From any result that carries the table's columns by name.
Source read_source(const db::NamedColumns& row);

// The 18 members the front end reads, absent values null; the writer token is left out.
Json source_json(const Source& source);

// One passage with what is needed to quote it.
struct PassageHit {
  std::string source_id;
  std::optional<std::string> original_filename;
  std::string media_type;
  std::int64_t ordinal = 0;
  std::optional<std::string> heading;
  std::optional<std::int64_t> page;
  std::string text;
  std::string received_at;
  bool recognised = false;  // the passage's own extractor is the recognition one
};

// From a result with the columns source_id, original_filename, media_type, ordinal, heading,
// page, text, received_at and the passage's own extractor.
PassageHit read_passage_hit(const db::NamedColumns& row);

Json passage_hit_json(const PassageHit& hit);

// The document `from` mentions the name of the document `to`; both are current documents.
struct DocumentLink {
  std::string from;
  std::string to;
};

Json document_link_json(const DocumentLink& link);

// The document with this id in the scope; the layer's row-not-found error when there is none,
// which an id of another account is too.
std::expected<Source, db::DbError> get_source(sqlite3* db, std::string_view id,
                                              std::string_view scope);

}  // namespace mirevast::documents
