#include "domains/documents/source_queries.hpp"

namespace mirevast::documents {

namespace {

// As the index writes the owner: a letter and hex() of the scope, which the tokenizer
// lower-cases. 'x' marks the passages a search may show, 'y' the account's others.
std::string owner_token(char mark, std::string_view scope) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token = "\"";
  token += mark;
  for (const unsigned char byte : scope) {
    token += kDigits[byte >> 4];
    token += kDigits[byte & 0x0F];
  }
  return token + "\"";
}

std::string in_text(std::string_view expression) {
  return " AND " + in_text_columns(expression);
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

namespace {

constexpr std::string_view kHitColumns =
    "s.id AS source_id, s.original_filename, s.media_type, p.ordinal, p.heading, p.page, "
    "p.text, s.received_at, p.extractor";

std::string weights_sql() {
  std::string listed;
  for (const double weight : kPassageWeights) {
    listed += std::to_string(weight) + ", ";
  }
  return listed;
}

}  // namespace

const std::string& search_passages_sql() {
  // The best rows come from the index alone; only they are joined.
  static const std::string sql =
      "SELECT " + std::string(kHitColumns) +
      " FROM (SELECT rowid AS passage_id, passage_rank(source_search, " + weights_sql() +
      "?2, ?3) AS score FROM source_search WHERE source_search MATCH ?1 ORDER BY score LIMIT "
      "?2) AS best JOIN source_passages p ON p.id = best.passage_id JOIN sources s ON s.id = "
      "p.source_id ORDER BY best.score";
  return sql;
}

const std::string& passage_hit_sql() {
  static const std::string sql = "SELECT " + std::string(kHitColumns) +
                                 " FROM source_passages p JOIN sources s ON s.id = p.source_id "
                                 "WHERE p.id = ?";
  return sql;
}

std::string account_match(std::string_view scope) {
  return "owner : " + owner_token('x', scope);
}

std::string account_match(std::string_view scope, std::string_view expression) {
  return account_match(scope) + " AND " + std::string(expression);
}

std::string in_text_columns(std::string_view expression) {
  return "{text context} : (" + std::string(expression) + ")";
}

bool is_owner_token(std::string_view token, std::span<const std::string> scopes) {
  for (const std::string& scope : scopes) {
    for (const char mark : {'x', 'y'}) {
      // The quoted form without its quotes; the tokenizer lower-cases it as the index does.
      const std::string owner = owner_token(mark, scope);
      if (token == std::string_view(owner).substr(1, owner.size() - 2)) {
        return true;
      }
    }
  }
  return false;
}

std::string visible_match(std::string_view scope, std::span<const std::string> other_scopes,
                          std::string_view expression) {
  std::string hidden = owner_token('y', scope);
  for (const std::string& other : other_scopes) {
    hidden += " OR " + owner_token('x', other) + " OR " + owner_token('y', other);
  }
  return "(" + std::string(expression) + ") NOT (owner : (" + hidden + "))";
}

std::string account_rows_match(std::string_view scope) {
  return "owner : (" + owner_token('x', scope) + " OR " + owner_token('y', scope) + ")";
}

std::string account_rows_match(std::string_view scope, std::string_view expression) {
  return account_rows_match(scope) + in_text(expression);
}

}  // namespace mirevast::documents
