/*
 * Lists an account's current documents, searches each examined title as a phrase in the full-text
 * table and turns every document found into a link to the title's owner. Links are gathered in
 * search order and put into their final order only at the end. All statements run on the caller's
 * connection, and database errors become a SourceError only in the public function.
 */
#include "domains/documents/document_mentions.hpp"
#include "domains/documents/source_queries.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "domains/documents/title_phrase.hpp"

namespace mirevast::documents {

namespace {

struct Titled {
  std::string id;
  std::optional<std::string> file_name;
};

// A document is current when no other of the account supersedes it. Without IS NOT NULL a single
// null in the subquery would make NOT IN reject every row. The id settles equal times, so the cut
// after 400 titles is the same on each run.
constexpr std::string_view kCurrentDocumentsSql =
    "SELECT s.id, s.original_filename FROM sources s\n"
    "WHERE s.account_scope = ? AND s.id NOT IN (\n"
    "SELECT supersedes_id FROM sources\n"
    "WHERE supersedes_id IS NOT NULL AND account_scope = ?\n"
    ")\n"
    "ORDER BY s.received_at DESC, s.id DESC";

// DISTINCT gives one row per document, however many of its rows match. Superseded documents are
// excluded here too, so a link never starts at one. The hits themselves are limited to the account
// only through the bound match text.
constexpr std::string_view kMentioningSql =
    "SELECT DISTINCT f.source_id FROM source_search f\n"
    "WHERE f.source_search MATCH ?\n"
    "AND f.source_id NOT IN (\n"
    "SELECT supersedes_id FROM sources\n"
    "WHERE supersedes_id IS NOT NULL AND account_scope = ?\n"
    ")";

std::expected<std::vector<Titled>, db::DbError> current_documents(sqlite3* db,
                                                                  std::string_view scope) {
  MIREVAST_TRY(db::Statement stmt, db::Statement::prepare(db, kCurrentDocumentsSql));
  stmt.bind_text(1, scope).bind_text(2, scope);
  return db::read_rows(stmt, [](const db::Statement& row) {
    return Titled{row.column_text(0), row.column_optional_text(1)};
  });
}

std::expected<std::vector<std::string>, db::DbError> documents_with_phrase(
    sqlite3* db, std::string_view scope, std::string_view phrase) {
  MIREVAST_TRY(db::Statement stmt, db::Statement::prepare(db, kMentioningSql));
  stmt.bind_text(1, account_rows_match(scope, phrase)).bind_text(2, scope);
  return db::read_rows(stmt, [](const db::Statement& row) { return row.column_text(0); });
}

// A quarter of the examined documents, rounded up, and at least one.
std::size_t allowed_mentioners(std::size_t examined) {
  // 8 documents allow 2, 9 allow 3; none or one allow 1.
  return std::max<std::size_t>((examined + 3) / 4, 1);
}

std::expected<DocumentMentions, db::DbError> mentions_of(sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(const std::vector<Titled> listed, current_documents(db, scope));
  DocumentMentions mentions;
  mentions.documents = listed.size();
  mentions.partial = listed.size() > kMostExaminedTitles;
  const std::size_t examined = std::min(listed.size(), kMostExaminedTitles);
  const std::size_t allowed = allowed_mentioners(examined);
  for (std::size_t i = 0; i < examined; ++i) {
    const Titled& target = listed[i];
    // A document without a file name, or whose name yields no phrase, is skipped and not counted
    // as searchable. It can still be the source of a link.
    std::optional<std::string> phrase =
        target.file_name ? title_search_phrase(*target.file_name) : std::nullopt;
    if (!phrase) {
      continue;
    }
    MIREVAST_TRY(std::vector<std::string> mentioning, documents_with_phrase(db, scope, *phrase));
    // Must come before the size test: with 8 documents, a title found in its own document and two
    // others is left with 2 and passes.
    std::erase(mentioning, target.id);  // its own passages carry its name in their context
    if (mentioning.size() > allowed) {
      continue;
    }
    // Counted even when no other document mentions the title.
    ++mentions.searchable_titles;
    for (std::string& from : mentioning) {
      // The source id is moved because its list ends here; the target id is copied because further
      // links need it.
      mentions.links.push_back({std::move(from), target.id});
    }
  }
  // unique removes only neighbouring duplicates, so the links have to be sorted by the same key
  // first.
  std::ranges::sort(mentions.links, {},
                    [](const DocumentLink& link) { return std::tie(link.from, link.to); });
  const auto repeated = std::ranges::unique(
      mentions.links, {}, [](const DocumentLink& link) { return std::tie(link.from, link.to); });
  mentions.links.erase(repeated.begin(), repeated.end());
  return mentions;
}

}  // namespace

Json document_mentions_json(const DocumentMentions& mentions) {
  Json links = Json::array();
  for (const DocumentLink& link : mentions.links) {
    links.push_back(document_link_json(link));
  }
  Json out = Json::object();
  out["links"] = std::move(links);
  out["searchableTitles"] = mentions.searchable_titles;
  out["documents"] = mentions.documents;
  out["partial"] = mentions.partial;
  return out;
}

std::expected<DocumentMentions, SourceError> find_document_mentions(sqlite3* db,
                                                                    std::string_view scope) {
  return base::map_error(mentions_of(db, scope), source_error);
}

}  // namespace mirevast::documents
