#include "domains/documents/source_queries.hpp"

#include "domains/documents/source_record.hpp"

namespace mirevast::documents {

namespace {

// 'extracted', 'partially_extracted', from the searchable states themselves.
std::string searchable_state_list() {
  std::string list;
  for (const SourceState state : kSourceStates) {
    if (!is_searchable_state(state)) {
      continue;
    }
    if (!list.empty()) {
      list += ", ";
    }
    list += "'" + std::string(source_state_name(state)) + "'";
  }
  return list;
}

}  // namespace

const std::string& latest_versions_filter() {
  // The IS NOT NULL guard matters: one NULL in the set would make NOT IN match nothing.
  static const std::string filter =
      "s.id NOT IN ( SELECT supersedes_id FROM sources WHERE supersedes_id IS NOT NULL AND "
      "account_scope = ? )";
  return filter;
}

const std::string& list_sources_sql() {
  static const std::string sql = "SELECT s.* FROM sources s WHERE s.account_scope = ? AND\n" +
                                 latest_versions_filter() +
                                 "\nORDER BY s.received_at DESC, s.rowid DESC";
  return sql;
}

const std::string& search_passages_sql() {
  static const std::string sql =
      "SELECT s.id AS source_id, s.original_filename, s.media_type, p.ordinal, p.heading, "
      "p.page, p.text, s.received_at, p.extractor FROM source_search JOIN source_passages p ON "
      "p.id = source_search.passage_id JOIN sources s ON s.id = source_search.source_id WHERE "
      "source_search MATCH ? AND s.state IN (" +
      searchable_state_list() + ")\nAND " + latest_versions_filter() +
      "\nORDER BY bm25(source_search, 10.0, 4.0, 0.0)\nLIMIT ?";
  return sql;
}

std::string account_match(std::string_view scope) {
  // As the index writes it: 'x' and hex() of the scope, which the tokenizer lower-cases.
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string expression = "owner : \"x";
  for (const unsigned char byte : scope) {
    expression += kDigits[byte >> 4];
    expression += kDigits[byte & 0x0F];
  }
  return expression + "\"";
}

std::string account_match(std::string_view scope, std::string_view expression) {
  return account_match(scope) + " AND {text context} : (" + std::string(expression) + ")";
}

}  // namespace mirevast::documents
