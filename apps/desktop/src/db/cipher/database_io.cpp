#include "db/cipher/database_io.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "db/cipher/raw_io.hpp"
#include "logging/logging.hpp"

namespace mirevast::db::cipher {
namespace {

constexpr std::string_view kLogTarget = "mirevast::db::cipher";

using Bytes = std::uint8_t*;

std::uint32_t page_number_at(sqlite3_int64 offset) {
  return static_cast<std::uint32_t>(offset / static_cast<sqlite3_int64>(kPageSize)) + 1;
}

bool is_whole_page(int amount, sqlite3_int64 offset) {
  return amount == static_cast<int>(kPageSize) &&
         offset % static_cast<sqlite3_int64>(kPageSize) == 0;
}

// SQLite's page-size and reserve bytes of page 1: the codec needs 4096-byte pages with room
// for IV and HMAC, or it would overwrite the end of every page.
bool has_cipher_layout(const std::uint8_t* page1) {
  const unsigned page_size = page1[16] << 8 | page1[17];
  return page_size == kPageSize && page1[20] == kReserveSize;
}

void report_unauthentic_page(std::string_view file_kind, std::uint32_t pgno) {
  logging::warn(kLogTarget, "page authentication failed",
                {{"file", std::string(file_kind)}, {"page", std::to_string(pgno)}});
}

// Decrypts page 1, read raw into `page`, or takes it from the codec's copy.
int decrypt_page1(DatabaseCodec& codec, Bytes page) {
  if (codec.recall_page1(page, page))
    return SQLITE_OK;
  Salt salt{};
  std::memcpy(salt.data(), page, kSaltSize);
  auto page_codec = codec.codec_for_salt(salt);
  if (!page_codec)
    return page_codec.error();
  std::uint8_t raw[kPageSize];
  std::memcpy(raw, page, kPageSize);
  if (!(*page_codec)->decrypt(1, page))
    return SQLITE_NOTADB;
  codec.remember_page1(raw, page);
  return SQLITE_OK;
}

// Reads page `pgno` whole and decrypts it into `page`.
int read_page(DatabaseCodec& codec, sqlite3_file* file, std::uint32_t pgno, Bytes page) {
  int rc = read_raw(file, page, kPageSize, (sqlite3_int64{pgno} - 1) * kPageSize);
  if (rc == SQLITE_IOERR_SHORT_READ) {
    // Past the end: SQLite expects zeros, and a torn tail is no page at all.
    std::memset(page, 0, kPageSize);
    return rc;
  }
  if (rc != SQLITE_OK)
    return rc;
  if (pgno == 1) {
    rc = decrypt_page1(codec, page);
  } else {
    auto page_codec = codec.codec_for_file();
    if (!page_codec)
      return page_codec.error();
    rc = (*page_codec)->decrypt(pgno, page) ? SQLITE_OK : SQLITE_CORRUPT;
  }
  if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
    report_unauthentic_page("database", pgno);
  return rc;
}

// A read that is not one whole page: SQLite probes the header of page 1 this way (at open and
// for the change counter). A page that does not authenticate reads as absent, so that the
// real read of the page reports the failure.
int read_part(DatabaseCodec& codec, sqlite3_file* file, Bytes buffer, int amount,
              sqlite3_int64 offset) {
  while (amount > 0) {
    const std::uint32_t pgno = page_number_at(offset);
    const auto within = static_cast<std::size_t>(offset % kPageSize);
    const int take = static_cast<int>(std::min<std::size_t>(amount, kPageSize - within));
    const int rc = read_page(codec, file, pgno, codec.scratch());
    if (rc != SQLITE_OK) {
      std::memset(buffer, 0, amount);
      return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT ? SQLITE_IOERR_SHORT_READ : rc;
    }
    std::memcpy(buffer, codec.scratch() + within, take);
    buffer += take;
    offset += take;
    amount -= take;
  }
  return SQLITE_OK;
}

// Without a key the file is plain, but SQLite's header probe at open must not read the salt
// and ciphertext of an encrypted file as a page size: such a header reads as absent, so a key
// given later by the pragma still finds the pager in its defaults.
int read_unkeyed(sqlite3_file* file, Bytes buffer, int amount, sqlite3_int64 offset) {
  const int rc = read_raw(file, buffer, amount, offset);
  const bool header_probe =
      offset == 0 && amount >= static_cast<int>(kSaltSize) && amount < static_cast<int>(kPageSize);
  if (rc == SQLITE_OK && header_probe &&
      std::memcmp(buffer, kPlainHeader.data(), kPlainHeader.size()) != 0) {
    std::memset(buffer, 0, amount);
    return SQLITE_IOERR_SHORT_READ;
  }
  return rc;
}

}  // namespace

int read_database(DatabaseCodec& codec, sqlite3_file* file, void* buffer, int amount,
                  sqlite3_int64 offset) {
  const auto bytes = static_cast<Bytes>(buffer);
  if (!codec.keyed())
    return read_unkeyed(file, bytes, amount, offset);
  if (is_whole_page(amount, offset))
    return read_page(codec, file, page_number_at(offset), bytes);
  return read_part(codec, file, bytes, amount, offset);
}

int write_database(DatabaseCodec& codec, sqlite3_file* file, const void* buffer, int amount,
                   sqlite3_int64 offset) {
  if (!codec.keyed())
    return write_raw(file, buffer, amount, offset);
  const auto plain = static_cast<const std::uint8_t*>(buffer);
  const std::uint32_t pgno = page_number_at(offset);
  if (!is_whole_page(amount, offset) || (pgno == 1 && !has_cipher_layout(plain))) {
    logging::error(kLogTarget,
                   "encrypted database write refused: needs 4096-byte pages with 80 "
                   "reserved bytes");
    return SQLITE_IOERR_WRITE;
  }
  auto page_codec = codec.codec_for_file();
  if (!page_codec)
    return page_codec.error();
  if (!(*page_codec)->encrypt(pgno, plain, codec.scratch()))
    return SQLITE_IOERR_WRITE;
  const int rc = write_raw(file, codec.scratch(), amount, offset);
  if (rc == SQLITE_OK && pgno == 1)
    codec.remember_page1(codec.scratch(), plain);
  return rc;
}

}  // namespace mirevast::db::cipher
