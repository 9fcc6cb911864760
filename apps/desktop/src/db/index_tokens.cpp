/*
 * Splits texts with the FTS5 tokenizer that the full-text index uses. The connection's FTS5
 * interface is fetched first; the tokenizer is looked up there and one instance is made with the
 * index's options. The IndexTokenizer owns that instance, runs texts through it and collects the
 * tokens from a callback.
 */
#include "db/index_tokens.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "db/statement.hpp"

namespace mirevast::db {

namespace {

// The tokenizer of source_search ("tokenize = 'unicode61 remove_diacritics 0'"): umlauts and
// other marks stay, so that "ändere" and "andere" are two words.
constexpr const char* kTokenizer = "unicode61";
constexpr std::array<const char*, 2> kTokenizerOptions = {"remove_diacritics", "0"};
// The engine keeps at most this many bytes of a token, in the index and in a query alike.
constexpr int kLongestToken = 32768;

DbError interface_error(std::string message) {
  return DbError{DbErrorKind::engine, SQLITE_ERROR, std::move(message)};
}

// xTokenize calls this once per token. The unnamed parameters are the token's flags and its byte
// offsets in the text. A token of 40000 bytes is kept as its first 32768; a result other than
// SQLITE_OK would end the run.
int keep_token(void* context, int, const char* token, int size, int, int) {
  auto* tokens = static_cast<std::vector<std::string>*>(context);
  tokens->emplace_back(token, static_cast<std::size_t>(std::min(size, kLongestToken)));
  return SQLITE_OK;
}

}  // namespace

std::expected<fts5_api*, DbError> full_text_interface(sqlite3* db) {
  fts5_api* api = nullptr;
  auto stmt = Statement::prepare(db, "SELECT fts5(?1)");
  if (!stmt) {
    return std::unexpected(stmt.error());
  }
  // FTS5 hands out its interface through a pointer argument: running the SELECT writes it into
  // `api`. The type name has to be exactly this one, or the function sees NULL and writes nothing,
  // which is why `api` is tested after a step that succeeded.
  sqlite3_bind_pointer(stmt->handle(), 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
  if (auto stepped = stmt->step(); !stepped) {
    return std::unexpected(stepped.error());
  }
  if (api == nullptr || api->iVersion < 2) {
    return std::unexpected(interface_error("the full-text engine is not available"));
  }
  return api;
}

std::expected<IndexTokenizer, DbError> IndexTokenizer::open(sqlite3* db) {
  auto api = full_text_interface(db);
  if (!api) {
    return std::unexpected(api.error());
  }
  void* user_data = nullptr;
  fts5_tokenizer methods{};
  if ((*api)->xFindTokenizer(*api, kTokenizer, &user_data, &methods) != SQLITE_OK) {
    return std::unexpected(interface_error("the index's tokenizer is not available"));
  }
  Fts5Tokenizer* instance = nullptr;
  // The engine takes the options as a list of texts it does not change.
  auto* options = const_cast<const char**>(kTokenizerOptions.data());
  if (methods.xCreate(user_data, options, static_cast<int>(kTokenizerOptions.size()), &instance) !=
      SQLITE_OK) {
    return std::unexpected(interface_error("the index's tokenizer could not be made"));
  }
  return IndexTokenizer(methods, instance);
}

// The source gives up its instance, so only one destructor passes it to xDelete. A moved-from
// object has no tokenizer left to split a text with.
IndexTokenizer::IndexTokenizer(IndexTokenizer&& other) noexcept
    : methods_(other.methods_), instance_(std::exchange(other.instance_, nullptr)) {}

IndexTokenizer::~IndexTokenizer() {
  if (instance_ != nullptr) {
    methods_.xDelete(instance_);
  }
}

std::expected<std::vector<std::string>, DbError> IndexTokenizer::tokens(
    std::string_view text) const {
  std::vector<std::string> tokens;
  // xTokenize takes the length as an int, which the cast below could not hold for a longer text.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) {
    return std::unexpected(interface_error("a text is too long for the index"));
  }
  if (methods_.xTokenize(instance_, &tokens, FTS5_TOKENIZE_DOCUMENT, text.data(),
                         static_cast<int>(text.size()), keep_token) != SQLITE_OK) {
    return std::unexpected(interface_error("a text could not be split into tokens"));
  }
  return tokens;
}

}  // namespace mirevast::db
