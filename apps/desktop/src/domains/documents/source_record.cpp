/*
 * Translates between rows of the archive's tables, the structs the code works with, and the JSON
 * the front end reads. A row is read by column name into a struct that owns its strings, and the
 * JSON builders then turn that struct into members, with absent values as null. States are kept as
 * text in a Source; the enum and its names are matched by position in two parallel arrays.
 * get_source joins the halves by running a query and handing its one row to read_source.
 */
#include "domains/documents/source_record.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "db/statement.hpp"

namespace mirevast::documents {

namespace {

// The order must be that of SourceState and kSourceStates, because both lookups below go by index.
// For example, damaged has the value 2 and finds "damaged" here, and parsing "damaged" finds index
// 2 and returns kSourceStates[2]. A state inserted in only one of the three places would shift
// every later name to a wrong state without a compile error.
constexpr std::array<std::string_view, 8> kStateNames = {"received",
                                                         "stored",
                                                         "damaged",
                                                         "extracted",
                                                         "failed",
                                                         "unsupported",
                                                         "needs_text_recognition",
                                                         "partially_extracted"};

}  // namespace

std::string_view source_state_name(SourceState state) {
  // The index is not checked, so the argument has to be one of the declared enumerators.
  return kStateNames[static_cast<std::size_t>(state)];
}

std::optional<SourceState> parse_source_state(std::string_view name) {
  const auto found = std::find(kStateNames.begin(), kStateNames.end(), name);
  // The comparison is exact, so "Stored" or an empty name gives nullopt rather than a default
  // state.
  if (found == kStateNames.end()) {
    return std::nullopt;
  }
  return kSourceStates[static_cast<std::size_t>(found - kStateNames.begin())];
}

// This and the next two predicates split the eight states without overlap, three, three and two. A
// new state has to be placed in one of them by hand, as otherwise it answers false to all three.
bool is_import_state(SourceState state) {
  return state == SourceState::received || state == SourceState::stored ||
         state == SourceState::damaged;
}

bool is_extraction_failure_state(SourceState state) {
  return state == SourceState::failed || state == SourceState::unsupported ||
         state == SourceState::needs_text_recognition;
}

bool is_searchable_state(SourceState state) {
  return state == SourceState::extracted || state == SourceState::partially_extracted;
}

Source read_source(const db::NamedColumns& row) {
  // The values fill Source by position, so this order must follow its member declarations.
  // Neighbours of the same type, such as content_hash and stored_path, could be swapped without
  // the compiler noticing.
  return Source{row.text("id"),
                row.text("account_scope"),
                row.optional_text("original_filename"),
                row.text("media_type"),
                row.optional_text("declared_media_type"),
                row.int64("byte_size"),
                row.text("content_hash"),
                row.text("stored_path"),
                row.text("received_at"),
                row.optional_text("business_date"),
                row.text("state"),
                row.optional_text("extractor"),
                row.optional_text("extractor_version"),
                row.optional_text("extraction_error"),
                row.optional_text("import_error"),
                row.optional_text("import_writer"),
                row.int64("version"),
                row.optional_text("supersedes_id"),
                row.optional_text("document_key")};
}

Json source_json(const Source& source) {
  // The state goes out as the stored text, without a pass through parse_source_state, so a name
  // the enum does not know would still reach the front end unchanged.
  return Json{{"id", source.id},
              {"accountScope", source.account_scope},
              {"originalFilename", or_null(source.original_filename)},
              {"mediaType", source.media_type},
              {"declaredMediaType", or_null(source.declared_media_type)},
              {"byteSize", source.byte_size},
              {"contentHash", source.content_hash},
              {"storedPath", source.stored_path},
              {"receivedAt", source.received_at},
              {"businessDate", or_null(source.business_date)},
              {"state", source.state},
              {"extractor", or_null(source.extractor)},
              {"extractorVersion", or_null(source.extractor_version)},
              {"extractionError", or_null(source.extraction_error)},
              {"importError", or_null(source.import_error)},
              {"version", source.version},
              {"supersedesId", or_null(source.supersedes_id)},
              {"documentKey", or_null(source.document_key)}};
}

PassageHit read_passage_hit(const db::NamedColumns& row) {
  // Filled by position like Source. The last value compares an optional with a name: a NULL
  // extractor equals no name and gives false, "mirevast-ocr" gives true, and the document-level
  // "mirevast-text+ocr" gives false.
  return PassageHit{row.text("source_id"),
                    row.optional_text("original_filename"),
                    row.text("media_type"),
                    row.int64("ordinal"),
                    row.optional_text("heading"),
                    row.optional_int64("page"),
                    row.text("text"),
                    row.text("received_at"),
                    row.optional_text("extractor") == kRecognitionExtractor};
}

Json passage_hit_json(const PassageHit& hit) {
  return Json{{"sourceId", hit.source_id},
              {"originalFilename", or_null(hit.original_filename)},
              {"mediaType", hit.media_type},
              {"ordinal", hit.ordinal},
              {"heading", or_null(hit.heading)},
              {"page", or_null(hit.page)},
              {"text", hit.text},
              {"receivedAt", hit.received_at},
              {"recognised", hit.recognised}};
}

Json document_link_json(const DocumentLink& link) {
  return Json{{"from", link.from}, {"to", link.to}};
}

std::expected<Source, db::DbError> get_source(sqlite3* db, std::string_view id,
                                              std::string_view scope) {
  // Selecting every column suits read_source, which looks them up by name, so the order of the
  // table's columns does not matter.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, "SELECT * FROM sources WHERE id = ? AND account_scope = ?"));
  stmt.bind_text(1, id).bind_text(2, scope);
  return db::read_one_named_row(stmt, read_source);
}

}  // namespace mirevast::documents
