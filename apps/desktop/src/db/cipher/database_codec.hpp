#pragma once
// The cipher state of one open database file: its key (none for a plain file) and the page
// codec derived for the file's salt. A database and its rollback journal share one state, so
// that a hot journal is read with the key of the database it belongs to.

#include <sqlite3.h>

#include <array>
#include <expected>
#include <memory>
#include <optional>

#include "db/cipher/key.hpp"
#include "db/cipher/page_codec.hpp"

namespace mirevast::db::cipher {

class DatabaseCodec {
 public:
  // `file` is the underlying file of the database; the salt is read from it.
  explicit DatabaseCodec(sqlite3_file* file) : file_(file) {}

  // A new key (or none) drops the derived codec; it is derived again on next use.
  void set_key(std::optional<Key> key);
  bool keyed() const { return key_.has_value(); }
  const std::optional<Key>& key() const { return key_; }

  // The codec for the salt now on disk; a file too short to hold one gets the key's salt, or a
  // fresh random one.
  std::expected<PageCodec*, int> codec_for_file();
  // The codec for a salt just read from page 1 (another connection may have made the file).
  std::expected<PageCodec*, int> codec_for_salt(const Salt& salt);

  // Room for one page, so that reads and writes allocate nothing.
  std::uint8_t* scratch() { return scratch_.data(); }

  // SQLite checks page 1's change counter at the start of every transaction. Page 1 as last
  // read or written is kept, so that bytes on disk equal to it need no new HMAC and decryption.
  bool recall_page1(const std::uint8_t* raw, std::uint8_t* plain) const;
  void remember_page1(const std::uint8_t* raw, const std::uint8_t* plain);

 private:
  sqlite3_file* file_;
  std::optional<Key> key_;
  std::unique_ptr<PageCodec> codec_;
  std::array<std::uint8_t, kPageSize> scratch_{};
  bool page1_known_ = false;
  std::array<std::uint8_t, kPageSize> page1_raw_{};
  std::array<std::uint8_t, kPageSize> page1_plain_{};
};

}  // namespace mirevast::db::cipher
