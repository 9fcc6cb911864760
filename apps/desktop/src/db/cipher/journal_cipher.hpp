#pragma once
// Reads and writes of an encrypted database's rollback journal, in SQLite's VFS terms. A journal
// record is a 4-byte page number, the page image and a checksum; only the image carries data,
// so only it is encrypted, like the page itself, under the record's page number.
//
// SQLite's checksum samples bytes of the image, and the reference implementation takes them
// from the encrypted image. So that either side can roll back the other's hot journal, the
// checksum SQLite computes over the plain image is moved onto the encrypted bytes when it is
// written and back when it is read. A journal whose checksums were taken over the plain image
// (as this program wrote them before) still reads as it is. An image that does not
// authenticate is damage only where its checksum fits its encrypted bytes; else it is a record
// a power loss cut short, at which SQLite ends the rollback as the reference implementation does.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "db/cipher/database_codec.hpp"
#include "db/cipher/journal_layout.hpp"

namespace mirevast::db::cipher {

class JournalCipher {
 public:
  // `database` is the state of the database the journal belongs to; without a key on it the
  // journal passes through unchanged.
  explicit JournalCipher(std::shared_ptr<DatabaseCodec> database)
      : database_(std::move(database)) {}

  int read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset);
  int write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset);

 private:
  // SQLite writes and reads a record's checksum right after its image: the sampled sums of
  // that image, plain and encrypted, wait here for it.
  struct ImageSums {
    sqlite3_int64 checksum_offset;
    std::uint32_t plain;
    std::uint32_t encrypted;
  };

  int read_image(sqlite3_file* file, std::uint8_t* image, sqlite3_int64 offset);
  int read_unauthentic_image(sqlite3_file* file, std::uint8_t* image, sqlite3_int64 offset,
                             std::uint32_t pgno, std::uint32_t encrypted);
  int read_checksum(sqlite3_file* file, std::uint8_t* checksum, const ImageSums& sums);
  int write_image(sqlite3_file* file, const std::uint8_t* image, sqlite3_int64 offset);
  int write_checksum(sqlite3_file* file, const std::uint8_t* checksum, const ImageSums& sums);
  std::optional<ImageSums> take_sums_for(int amount, sqlite3_int64 offset);

  std::shared_ptr<DatabaseCodec> database_;
  std::optional<ImageSums> last_image_;
  // The segment of the record read last; any write may move the headers, and forgets it.
  std::optional<JournalSegment> segment_;
};

}  // namespace mirevast::db::cipher
