#include "db/cipher/journal_cipher.hpp"

#include <string>
#include <utility>

#include "db/cipher/raw_io.hpp"
#include "logging/logging.hpp"

namespace mirevast::db::cipher {
namespace {

constexpr std::string_view kLogTarget = "mirevast::db::cipher";
constexpr int kFieldSize = 4;

bool is_journal_image(int amount, sqlite3_int64 offset) {
  // Headers sit on sector boundaries; an image follows its 4-byte page number, so it starts
  // 4 bytes past a multiple of 8.
  return amount == static_cast<int>(kPageSize) && offset % 8 == 4;
}

void put_journal_field(std::uint32_t value, std::uint8_t* bytes) {
  bytes[0] = static_cast<std::uint8_t>(value >> 24);
  bytes[1] = static_cast<std::uint8_t>(value >> 16);
  bytes[2] = static_cast<std::uint8_t>(value >> 8);
  bytes[3] = static_cast<std::uint8_t>(value);
}

struct JournalRecord {
  std::uint32_t pgno;
  PageCodec* codec;
};

// The page number stored just before the image, and the codec of the database.
std::expected<JournalRecord, int> journal_record(DatabaseCodec& database, sqlite3_file* file,
                                                 sqlite3_int64 image_offset) {
  std::uint8_t pgno[kFieldSize];
  const int rc = read_raw(file, pgno, sizeof pgno, image_offset - kFieldSize);
  if (rc != SQLITE_OK)
    return std::unexpected(rc == SQLITE_IOERR_SHORT_READ ? SQLITE_IOERR : rc);
  auto page_codec = database.codec_for_file();
  if (!page_codec)
    return std::unexpected(page_codec.error());
  return JournalRecord{journal_field(pgno), *page_codec};
}

}  // namespace

std::optional<JournalCipher::ImageSums> JournalCipher::take_sums_for(int amount,
                                                                     sqlite3_int64 offset) {
  const auto last = std::exchange(last_image_, std::nullopt);
  if (last && amount == kFieldSize && offset == last->checksum_offset)
    return last;
  return std::nullopt;
}

int JournalCipher::read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  const auto sums = take_sums_for(amount, offset);
  const int rc = read_raw(file, buffer, amount, offset);
  if (rc != SQLITE_OK || !database_->keyed())
    return rc;
  const auto bytes = static_cast<std::uint8_t*>(buffer);
  if (is_journal_image(amount, offset))
    return read_image(file, bytes, offset);
  if (sums)
    return read_checksum(file, bytes, *sums);
  return SQLITE_OK;
}

int JournalCipher::write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  const auto sums = take_sums_for(amount, offset);
  segment_.reset();
  const auto bytes = static_cast<const std::uint8_t*>(buffer);
  if (database_->keyed() && is_journal_image(amount, offset))
    return write_image(file, bytes, offset);
  if (database_->keyed() && sums)
    return write_checksum(file, bytes, *sums);
  return write_raw(file, buffer, amount, offset);
}

int JournalCipher::read_image(sqlite3_file* file, std::uint8_t* image, sqlite3_int64 offset) {
  const auto record = journal_record(*database_, file, offset);
  if (!record)
    return record.error();
  // Page 0 is no record: SQLite ends the rollback at it, whatever the image holds.
  if (record->pgno == 0)
    return SQLITE_OK;
  const std::uint32_t encrypted = sampled_sum(image);
  if (!record->codec->decrypt(record->pgno, image))
    return read_unauthentic_image(file, image, offset, record->pgno, encrypted);
  last_image_ =
      ImageSums{offset + static_cast<sqlite3_int64>(kPageSize), sampled_sum(image), encrypted};
  return SQLITE_OK;
}

// An image that does not authenticate but fits its checksum is damage, and stops the rollback
// with an error: reading it as the end of the journal would delete the journal with the
// transaction half undone. One that does not fit its checksum was never wholly written: a
// power loss cut the journal short before its sync, while the database was still unchanged.
// SQLite ends the rollback at such a record, as the reference implementation does, which sums
// the encrypted bytes before it decrypts them; it gets the bytes as they lie, which fail its sum.
int JournalCipher::read_unauthentic_image(sqlite3_file* file, std::uint8_t* image,
                                          sqlite3_int64 offset, std::uint32_t pgno,
                                          std::uint32_t encrypted) {
  const sqlite3_int64 checksum_offset = offset + static_cast<sqlite3_int64>(kPageSize);
  std::uint8_t checksum[kFieldSize];
  int rc = read_raw(file, checksum, sizeof checksum, checksum_offset);
  if (rc == SQLITE_OK) {
    const auto segment = segment_of_image(file, offset, segment_);
    if (!segment)
      return segment.error();
    segment_ = *segment;
    if (segment_ && journal_field(checksum) == segment_->nonce + encrypted) {
      logging::warn(kLogTarget, "page authentication failed",
                    {{"file", "journal"}, {"page", std::to_string(pgno)}});
      return SQLITE_NOTADB;
    }
  } else if (rc != SQLITE_IOERR_SHORT_READ) {
    return rc;
  }
  rc = read_raw(file, image, static_cast<int>(kPageSize), offset);
  return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_IOERR : rc;
}

// A checksum over the encrypted image becomes the one SQLite expects over the plain image; a
// checksum over the plain image, or one that fits neither, stays as it is.
int JournalCipher::read_checksum(sqlite3_file* file, std::uint8_t* checksum,
                                 const ImageSums& sums) {
  const auto segment = segment_of_image(
      file, sums.checksum_offset - static_cast<sqlite3_int64>(kPageSize), segment_);
  if (!segment)
    return segment.error();
  segment_ = *segment;
  if (!segment_)
    return SQLITE_OK;
  const std::uint32_t nonce = segment_->nonce;
  if (journal_field(checksum) == nonce + sums.encrypted)
    put_journal_field(nonce + sums.plain, checksum);
  return SQLITE_OK;
}

int JournalCipher::write_image(sqlite3_file* file, const std::uint8_t* image,
                               sqlite3_int64 offset) {
  const auto record = journal_record(*database_, file, offset);
  if (!record)
    return record.error();
  std::uint8_t* encrypted = database_->scratch();
  if (!record->codec->encrypt(record->pgno, image, encrypted))
    return SQLITE_IOERR_WRITE;
  const int rc = write_raw(file, encrypted, static_cast<int>(kPageSize), offset);
  if (rc == SQLITE_OK) {
    last_image_ = ImageSums{offset + static_cast<sqlite3_int64>(kPageSize), sampled_sum(image),
                            sampled_sum(encrypted)};
  }
  return rc;
}

// The nonce is in both checksums alike, so moving the sum from the plain onto the encrypted
// samples needs no nonce.
int JournalCipher::write_checksum(sqlite3_file* file, const std::uint8_t* checksum,
                                  const ImageSums& sums) {
  std::uint8_t moved[kFieldSize];
  put_journal_field(journal_field(checksum) - sums.plain + sums.encrypted, moved);
  return write_raw(file, moved, sizeof moved, sums.checksum_offset);
}

}  // namespace mirevast::db::cipher
