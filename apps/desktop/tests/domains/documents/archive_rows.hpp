/*
 * Inserts documents and passages for tests by building SQL text and running it on a live database.
 * A test fills in a small row struct, naming only the fields it cares about, and the matching
 * function turns each value into a literal. A document is added before its passages, which refer
 * to it by id.
 */
#pragma once
// Documents and passages written straight into the migrated schema, as the import and the
// extracted-text writer leave them; the index follows through the schema's triggers.

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/live_database.hpp"

namespace mirevast::documents::archive_rows {

// Doubles single quotes, so it's becomes 'it''s'. A missing value becomes the bare word NULL,
// while an empty string becomes '' and stays distinct from it.
inline std::string sql_value(const std::optional<std::string_view>& text) {
  if (!text) {
    return "NULL";
  }
  std::string quoted = "'";
  for (char c : *text) {
    quoted += c == '\'' ? "''" : std::string(1, c);
  }
  return quoted + "'";
}

// Only the id has no default. The fields are views and copy nothing, so the strings behind them
// must live until add_source returns.
struct SourceRow {
  std::string_view id;
  std::optional<std::string_view> name = std::nullopt;
  std::string_view state = "extracted";
  std::string_view scope = "local";
  std::optional<std::string_view> supersedes = std::nullopt;
  std::string_view received_at = "2024-01-01 10:00:00";
};

// Hash, path and document key are derived from the id: "k" gives hash-k, sources/k and k. Distinct
// ids thus never collide in these columns.
inline void add_source(mirevast::testing::LiveDatabase& live, const SourceRow& row) {
  live.exec(fmt::format(
      "INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, "
      "content_hash, stored_path, received_at, state, supersedes_id, document_key) VALUES ({}, "
      "{}, {}, 'text/plain', 1, {}, {}, {}, {}, {}, {})",
      sql_value(row.id), sql_value(row.scope), sql_value(row.name),
      sql_value("hash-" + std::string(row.id)), sql_value("sources/" + std::string(row.id)),
      sql_value(row.received_at), sql_value(row.state), sql_value(row.supersedes),
      sql_value(row.id)));
}

// Designated initialisers must follow the order of declaration, so text comes after ordinal and
// before heading. A further passage of the same source needs its own ordinal to be told apart.
struct PassageRow {
  std::string_view source;
  std::int64_t ordinal = 0;
  std::string_view text;
  std::optional<std::string_view> heading = std::nullopt;
  std::optional<std::int64_t> page = std::nullopt;
  std::optional<std::string_view> extractor = std::nullopt;
};

inline void add_passage(mirevast::testing::LiveDatabase& live, const PassageRow& row) {
  live.exec(fmt::format(
      "INSERT INTO source_passages (source_id, ordinal, heading, page, text, extractor) VALUES "
      "({}, {}, {}, {}, {}, {})",
      sql_value(row.source), row.ordinal, sql_value(row.heading),
      row.page ? std::to_string(*row.page) : "NULL", sql_value(row.text),
      sql_value(row.extractor)));
}

}  // namespace mirevast::documents::archive_rows
