/*
 * Finds the journal segment that holds a page image. segment_of_image answers from the caller's
 * known segment if it can; otherwise it walks from header to header, where segment_at turns a
 * header into a range of records and next_header rounds that range's end up to the next sector. No
 * state stays here between calls. A failed read comes back as its SQLite code, apart from the
 * empty result that means no segment claims the image.
 */
#include "db/cipher/journal_layout.hpp"

#include <cstring>

namespace mirevast::db::cipher {
namespace {

constexpr sqlite3_int64 kSectorSizeField = 20;

int read_at(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return file->pMethods->xRead(file, buffer, amount, offset);
}

// The sector size of the first header, which places every later header; nothing when the
// journal holds none that SQLite would accept.
std::expected<std::optional<sqlite3_int64>, int> sector_size(sqlite3_file* journal,
                                                             sqlite3_int64 file_size) {
  // Below 24 bytes the field is not wholly there, and reading it would give a short-read error
  // instead of an absent header.
  if (file_size < kSectorSizeField + 4)
    return std::nullopt;
  std::uint8_t field[4];
  if (const int rc = read_at(journal, field, sizeof field, kSectorSizeField); rc != SQLITE_OK)
    return std::unexpected(rc);
  // This also keeps 0 out of next_header, which divides by the sector size.
  if (!is_journal_sector_size(journal_field(field)))
    return std::nullopt;
  return journal_field(field);
}

std::expected<bool, int> header_at(sqlite3_file* journal, sqlite3_int64 offset,
                                   sqlite3_int64 file_size) {
  // A magic cut off by the end of the file counts as no header, not as a failure.
  if (offset + static_cast<sqlite3_int64>(kJournalMagic.size()) > file_size)
    return false;
  std::uint8_t magic[kJournalMagic.size()];
  if (const int rc = read_at(journal, magic, sizeof magic, offset); rc != SQLITE_OK)
    return std::unexpected(rc);
  return std::memcmp(magic, kJournalMagic.data(), sizeof magic) == 0;
}

// A count of 0 is a header written but not yet synced: its records, if any, run to the end
// of the file, unless another header follows at once.
std::expected<bool, int> records_run_to_the_end(sqlite3_file* journal, std::uint32_t count,
                                                sqlite3_int64 first_record,
                                                sqlite3_int64 file_size) {
  if (count == kJournalCountToTheEnd)
    return true;
  if (count != 0)
    return false;
  // Another header right here means an empty segment: the false result lets segment_at put the end
  // at first_record.
  const auto next_header = header_at(journal, first_record, file_size);
  if (!next_header)
    return std::unexpected(next_header.error());
  return !*next_header;
}

std::expected<JournalSegment, int> segment_at(sqlite3_file* journal, sqlite3_int64 header,
                                              sqlite3_int64 sector, sqlite3_int64 file_size) {
  std::uint8_t head[16];
  if (const int rc = read_at(journal, head, sizeof head, header); rc != SQLITE_OK)
    return std::unexpected(rc);
  const std::uint32_t count = journal_field(head + 8);
  JournalSegment segment{sector, header + sector, 0, journal_field(head + 12)};
  const auto to_the_end = records_run_to_the_end(journal, count, segment.first_record, file_size);
  if (!to_the_end)
    return std::unexpected(to_the_end.error());
  // With sector 512, header 0 and count 3, records run from 512 to 512 + 3 * 4104 = 12824. The
  // product is 64-bit, so a large count does not wrap.
  segment.end = *to_the_end ? file_size : segment.first_record + count * kJournalRecordSize;
  return segment;
}

// Whether a record starts at `record` among the segment's records.
bool holds_record(const JournalSegment& segment, sqlite3_int64 record) {
  return record >= segment.first_record && record < segment.end &&
         (record - segment.first_record) % kJournalRecordSize == 0;
}

sqlite3_int64 next_header(const JournalSegment& segment) {
  // An end of 12824 with sector 512 gives 13312; an end already on a sector boundary stays.
  return (segment.end + segment.sector_size - 1) / segment.sector_size * segment.sector_size;
}

}  // namespace

bool is_journal_sector_size(std::uint32_t size) {
  // The lower bound is what rejects 0, which would pass the power-of-two test.
  return size >= 32 && size <= 0x10000 && (size & (size - 1)) == 0;
}

std::uint32_t sampled_sum(const std::uint8_t* image) {
  std::uint32_t sum = 0;
  // For a 4096-byte page this takes bytes 3896, 3696 and so on down to 96, 20 in all.
  for (int at = static_cast<int>(kPageSize) - 200; at > 0; at -= 200)
    sum += image[at];
  return sum;
}

std::uint32_t journal_field(const std::uint8_t* bytes) {
  // Each byte is widened before its shift, so a high first byte does not shift into the sign of an
  // int.
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::expected<std::optional<JournalSegment>, int> segment_of_image(
    sqlite3_file* journal, sqlite3_int64 image_offset, const std::optional<JournalSegment>& known) {
  // The page number lies in the 4 bytes before the image.
  const sqlite3_int64 record = image_offset - 4;
  // Inside the known segment the answer needs no I/O, even when the offset is not a record's
  // start.
  if (known && record >= known->first_record && record < known->end)
    return holds_record(*known, record) ? known : std::nullopt;
  sqlite3_int64 file_size = 0;
  if (const int rc = journal->pMethods->xFileSize(journal, &file_size); rc != SQLITE_OK)
    return std::unexpected(rc);
  sqlite3_int64 sector = 0;
  sqlite3_int64 header = 0;
  // An image before the known segment restarts the walk at header 0.
  if (known && record >= known->end) {
    sector = known->sector_size;
    header = next_header(*known);
  } else {
    const auto first = sector_size(journal, file_size);
    if (!first)
      return std::unexpected(first.error());
    if (!*first)
      return std::nullopt;
    sector = **first;
  }
  // Each segment ends at least one sector past its header, so the walk always advances.
  while (header + sector <= file_size) {
    const auto segment = segment_at(journal, header, sector, file_size);
    if (!segment)
      return std::unexpected(segment.error());
    // The first segment ending past the record decides: an offset inside a header or between
    // record starts yields nothing.
    if (record < segment->end)
      return holds_record(*segment, record) ? segment.value() : std::optional<JournalSegment>{};
    header = next_header(*segment);
  }
  return std::nullopt;
}

}  // namespace mirevast::db::cipher
