#pragma once
// The tokens the full-text index makes of a text, by the index's own tokenizer, so that what
// the program counts next to the index is exactly what the index holds.

#include <sqlite3.h>

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::db {

// The full-text engine's interface of this connection.
std::expected<fts5_api*, DbError> full_text_interface(sqlite3* db);

class IndexTokenizer {
 public:
  static std::expected<IndexTokenizer, DbError> open(sqlite3* db);
  IndexTokenizer(IndexTokenizer&& other) noexcept;
  IndexTokenizer& operator=(IndexTokenizer&&) = delete;
  IndexTokenizer(const IndexTokenizer&) = delete;
  IndexTokenizer& operator=(const IndexTokenizer&) = delete;
  ~IndexTokenizer();

  // The tokens in text order, repeats kept.
  std::expected<std::vector<std::string>, DbError> tokens(std::string_view text) const;

 private:
  IndexTokenizer(fts5_tokenizer methods, Fts5Tokenizer* instance)
      : methods_(methods), instance_(instance) {}

  fts5_tokenizer methods_{};
  Fts5Tokenizer* instance_ = nullptr;
};

}  // namespace mirevast::db
