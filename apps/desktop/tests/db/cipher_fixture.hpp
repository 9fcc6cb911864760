#pragma once
// Shared pieces of the cipher tests: a scratch folder, a fixed raw key, the bytes on disk,
// pages of a file decrypted and encrypted with the codec, and short SQL helpers.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "db/cipher/cipher.hpp"
#include "db/cipher/format.hpp"
#include "db/cipher/page_codec.hpp"

namespace mirevast::db::cipher::testing {

inline const std::string kHexKey =
    "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";

inline std::string key_literal() {
  return "x'" + kHexKey + "'";
}
inline Key raw_key() {
  return *Key::parse(key_literal());
}

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cipher-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string sha256_of(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  return std::string(reinterpret_cast<char*>(digest), length);
}

inline bool starts_plain(const std::string& bytes) {
  return bytes.compare(0, kPlainHeader.size(), kPlainHeader) == 0;
}

inline void exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << (message ? message : "?");
  }
  sqlite3_free(message);
}

// The first column of the first row, or "error: …".
inline std::string query_text(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  std::string result;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(statement, 0);
    result = text ? reinterpret_cast<const char*>(text) : "";
  } else if (rc != SQLITE_DONE) {
    result = std::string("error: ") + sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  return result;
}

// A table "notes" with `rows` rows of `marker` followed by the row number.
inline void fill_notes(sqlite3* db, int rows, const std::string& marker) {
  exec(db, "CREATE TABLE IF NOT EXISTS notes(id INTEGER PRIMARY KEY, body TEXT)");
  exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(rows) + ") INSERT INTO notes(body) SELECT '" + marker +
               " ' || i FROM n");
}

inline Connection open_or_fail(const std::filesystem::path& path, const std::optional<Key>& key) {
  auto db = open(path, key);
  EXPECT_TRUE(db.has_value()) << (db ? "" : db.error().message);
  return db ? std::move(*db) : Connection{};
}

// The page codec of an encrypted file's bytes, under the fixed key.
inline std::unique_ptr<PageCodec> codec_of(const std::string& file) {
  Salt salt{};
  std::memcpy(salt.data(), file.data(), kSaltSize);
  auto codec = PageCodec::create(raw_key(), salt);
  EXPECT_TRUE(codec.has_value());
  return codec ? std::move(*codec) : nullptr;
}

// Page `pgno` of an encrypted file's bytes, decrypted.
inline std::string plain_page(PageCodec& codec, const std::string& file, std::uint32_t pgno) {
  std::string page = file.substr((pgno - 1) * kPageSize, kPageSize);
  EXPECT_TRUE(codec.decrypt(pgno, reinterpret_cast<std::uint8_t*>(page.data()))) << pgno;
  return page;
}

inline std::string encrypted_page(PageCodec& codec, const std::string& plain, std::uint32_t pgno) {
  std::string page(kPageSize, '\0');
  EXPECT_TRUE(codec.encrypt(pgno, reinterpret_cast<const std::uint8_t*>(plain.data()),
                            reinterpret_cast<std::uint8_t*>(page.data())));
  return page;
}

// Decrypts page `pgno` of the file at `path`, lets `edit` change it, and writes it back encrypted.
inline void edit_page(const std::filesystem::path& path, std::uint32_t pgno,
                      const std::function<void(std::string&)>& edit) {
  std::string file = file_bytes(path);
  auto codec = codec_of(file);
  std::string page = plain_page(*codec, file, pgno);
  edit(page);
  file.replace((pgno - 1) * kPageSize, kPageSize, encrypted_page(*codec, page, pgno));
  write_file(path, file);
}

// Exit status of the independent decoder run over `path` (and a journal, when given) with the
// fixed key.
inline int run_decoder(const std::filesystem::path& path,
                       const std::filesystem::path& journal = {}) {
  const std::string command = std::string("/usr/bin/python3 ") + MIREVAST_TEST_SOURCE_DIR +
                              "/db/sqlcipher_decode.py '" + path.string() + "' " + kHexKey +
                              (journal.empty() ? "" : " '" + journal.string() + "'") +
                              " > /dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace mirevast::db::cipher::testing
