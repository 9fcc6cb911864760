#pragma once
// Where things lie in SQLite's rollback journal, read from the journal itself.
//
//   header    magic 8, record count 4, nonce 4, original page count 4, sector size 4,
//             page size 4 (big-endian), padded to the sector size given in the first header
//   records   page number 4, page image, checksum 4; then the next header on the next sector
//
// Each header seeds the checksums of the records after it with a nonce of its own.

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <expected>
#include <optional>

#include "db/cipher/format.hpp"

namespace mirevast::db::cipher {

// The 8 bytes every journal header begins with.
inline constexpr std::array<std::uint8_t, 8> kJournalMagic = {0xd9, 0xd5, 0x05, 0xf9,
                                                              0x20, 0xa1, 0x63, 0xd7};
inline constexpr sqlite3_int64 kJournalRecordSize = 4 + kPageSize + 4;
// A header's record count that leaves the end of its records to the file's size.
inline constexpr std::uint32_t kJournalCountToTheEnd = 0xffffffff;
// The sector size a journal header SQLite accepts: a power of two from 32 to 64 KiB.
bool is_journal_sector_size(std::uint32_t size);

// A 4-byte field of the journal; all of them are big-endian.
std::uint32_t journal_field(const std::uint8_t* bytes);

// SQLite's record checksum less the header's nonce: every 200th byte of the image, counted
// back from the end.
std::uint32_t sampled_sum(const std::uint8_t* image);

// One header and the records after it.
struct JournalSegment {
  sqlite3_int64 sector_size = 0;
  sqlite3_int64 first_record = 0;
  sqlite3_int64 end = 0;  // past the last record
  std::uint32_t nonce = 0;
};

// The segment whose records include the page image at `image_offset`; nothing when no header
// claims it. A rollback reads the records in order, so the search goes on from `known`, a
// segment found before in the journal as it is now, when the image lies at or beyond it.
// Failures are SQLite result codes.
std::expected<std::optional<JournalSegment>, int> segment_of_image(
    sqlite3_file* journal, sqlite3_int64 image_offset, const std::optional<JournalSegment>& known);

}  // namespace mirevast::db::cipher
