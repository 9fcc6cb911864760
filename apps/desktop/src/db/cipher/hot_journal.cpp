#include "db/cipher/hot_journal.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "db/cipher/journal_layout.hpp"
#include "db/cipher/page_codec.hpp"

namespace mirevast::db::cipher {

namespace {

namespace fs = std::filesystem;

using Page = std::array<std::uint8_t, kPageSize>;

// SQLite's lock bytes lie past the first gigabyte; a writer holds the one after the pending byte.
constexpr off_t kReservedByte = 0x40000001;
// The page that holds the lock bytes is in no journal: the rollback ends at it.
constexpr std::uint32_t kLockBytePage = 0x40000000 / kPageSize + 1;
// The rollback reads no header from a journal shorter than the smallest sector it assumes.
constexpr sqlite3_int64 kSmallestHeader = 512;
constexpr sqlite3_int64 kHeaderFields = 28;

std::error_code system_error() {
  return {errno, std::generic_category()};
}

// `size` bytes at `offset`; false when the file ends before them.
std::expected<bool, std::error_code> read_file_at(int fd, std::uint8_t* into, std::size_t size,
                                                  sqlite3_int64 offset) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t read = ::pread(fd, into + got, size - got, static_cast<off_t>(offset + got));
    if (read < 0 && errno == EINTR) {
      continue;
    }
    if (read < 0) {
      return std::unexpected(system_error());
    }
    if (read == 0) {
      return false;
    }
    got += static_cast<std::size_t>(read);
  }
  return true;
}

// Another connection writes the database now: its journal is in use, not left behind.
bool held_by_a_writer(int database) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kReservedByte;
  lock.l_len = 1;
  // Asked for an open file description, the kernel also names this process's own locks.
  return ::fcntl(database, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

bool is_page_size(std::uint32_t size) {
  return size >= 512 && size <= 0x10000 && (size & (size - 1)) == 0;
}

// The records of a journal in the order the rollback reads them, header by header.
class JournalWalk {
 public:
  JournalWalk(int journal, sqlite3_int64 size, PageCodec& codec)
      : journal_(journal), size_(size), codec_(codec) {}

  std::expected<JournalFinding, std::error_code> walk() {
    std::array<std::uint8_t, kHeaderFields> head{};
    if (size_ < kSmallestHeader) {
      return JournalFinding{.origin = JournalOrigin::not_a_journal};
    }
    auto read = read_file_at(journal_, head.data(), head.size(), 0);
    if (!read) {
      return std::unexpected(read.error());
    }
    if (!*read || std::memcmp(head.data(), kJournalMagic.data(), kJournalMagic.size()) != 0) {
      return JournalFinding{.origin = JournalOrigin::not_a_journal};
    }
    const std::uint32_t sector = journal_field(head.data() + 20);
    std::uint32_t page_size = journal_field(head.data() + 24);
    if (page_size == 0) {
      page_size = kPageSize;  // the database's own size
    }
    if (!is_journal_sector_size(sector) || !is_page_size(page_size)) {
      return JournalFinding{.origin = JournalOrigin::not_a_journal};
    }
    if (page_size != kPageSize) {
      return JournalFinding{.origin = JournalOrigin::other_page_size, .page_size = page_size};
    }
    return walk_segments(sector);
  }

 private:
  enum class Record { authentic, end, damaged };

  std::expected<JournalFinding, std::error_code> walk_segments(sqlite3_int64 sector) {
    std::size_t authentic = 0;
    for (sqlite3_int64 header = 0; header + sector <= size_;) {
      std::array<std::uint8_t, 16> head{};
      auto read = read_file_at(journal_, head.data(), head.size(), header);
      if (!read) {
        return std::unexpected(read.error());
      }
      if (!*read || std::memcmp(head.data(), kJournalMagic.data(), kJournalMagic.size()) != 0) {
        break;
      }
      const std::uint32_t nonce = journal_field(head.data() + 12);
      sqlite3_int64 records = journal_field(head.data() + 8);
      if (records == kJournalCountToTheEnd) {
        records = (size_ - header - sector) / kJournalRecordSize;
      }
      sqlite3_int64 offset = header + sector;
      for (sqlite3_int64 n = 0; n < records; ++n, offset += kJournalRecordSize) {
        auto record = record_at(offset, nonce);
        if (!record) {
          return std::unexpected(record.error());
        }
        if (*record == Record::end) {
          return found(authentic);
        }
        if (*record == Record::damaged) {
          // A first image written whole under another key is another database's journal.
          return JournalFinding{.origin = authentic > 0 ? JournalOrigin::damaged
                                                        : JournalOrigin::not_ours};
        }
        ++authentic;
      }
      header = (offset + sector - 1) / sector * sector;
    }
    return found(authentic);
  }

  static JournalFinding found(std::size_t authentic) {
    return JournalFinding{.origin = authentic > 0 ? JournalOrigin::ours : JournalOrigin::not_ours};
  }

  // As the journal's reads through the codec answer the rollback (journal_cipher.hpp): an image
  // that does not authenticate but fits its checksum stops it with an error; one that fits no
  // checksum, page 0, the lock-byte page and a record cut short end it.
  std::expected<Record, std::error_code> record_at(sqlite3_int64 offset, std::uint32_t nonce) {
    std::array<std::uint8_t, kJournalRecordSize> bytes{};
    auto read = read_file_at(journal_, bytes.data(), bytes.size(), offset);
    if (!read) {
      return std::unexpected(read.error());
    }
    if (!*read) {
      return Record::end;
    }
    const std::uint32_t pgno = journal_field(bytes.data());
    if (pgno == 0) {
      return Record::end;
    }
    std::uint8_t* image = bytes.data() + 4;
    const std::uint32_t checksum = journal_field(image + kPageSize);
    const std::uint32_t encrypted = sampled_sum(image);
    if (!codec_.decrypt(pgno, image)) {
      return checksum == nonce + encrypted ? Record::damaged : Record::end;
    }
    const bool sums = checksum == nonce + encrypted || checksum == nonce + sampled_sum(image);
    return sums && pgno != kLockBytePage ? Record::authentic : Record::end;
  }

  int journal_;
  sqlite3_int64 size_;
  PageCodec& codec_;
};

using OpenFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::expected<OpenFile, std::error_code> open_to_read(const fs::path& path) {
  OpenFile file(std::fopen(path.c_str(), "rbe"), &std::fclose);
  if (!file) {
    return std::unexpected(system_error());
  }
  return file;
}

// Whether the engine would roll the journal back at the next open: it is there, holds a first
// byte that is not zero, and no connection writes the database. Its size when it would.
std::expected<std::optional<sqlite3_int64>, std::error_code> hot_size(int journal, int database) {
  struct stat found {};
  if (::fstat(journal, &found) != 0) {
    return std::unexpected(system_error());
  }
  std::uint8_t first = 0;
  auto read = read_file_at(journal, &first, 1, 0);
  if (!read) {
    return std::unexpected(read.error());
  }
  if (!*read || first == 0 || held_by_a_writer(database)) {
    return std::nullopt;
  }
  return static_cast<sqlite3_int64>(found.st_size);
}

}  // namespace

std::expected<JournalFinding, std::error_code> find_journal_origin(const fs::path& database,
                                                                   const Key& key) {
  auto journal = open_to_read(database.string() + "-journal");
  if (!journal && journal.error() == std::errc::no_such_file_or_directory) {
    return JournalFinding{};
  }
  if (!journal) {
    return std::unexpected(journal.error());
  }
  auto file = open_to_read(database);
  if (!file) {
    return std::unexpected(file.error());
  }
  auto hot = hot_size(::fileno(journal->get()), ::fileno(file->get()));
  if (!hot) {
    return std::unexpected(hot.error());
  }
  if (!*hot) {
    return JournalFinding{};
  }
  Page first_page{};
  auto read = read_file_at(::fileno(file->get()), first_page.data(), first_page.size(), 0);
  if (!read) {
    return std::unexpected(read.error());
  }
  Salt salt{};
  std::memcpy(salt.data(), first_page.data(), kSaltSize);
  auto codec = PageCodec::create(key, salt);
  if (!codec) {
    return std::unexpected(std::make_error_code(std::errc::io_error));
  }
  auto finding = JournalWalk(::fileno(journal->get()), **hot, **codec).walk();
  if (finding && finding->origin != JournalOrigin::ours &&
      finding->origin != JournalOrigin::damaged) {
    finding->database_reads = *read && (*codec)->decrypt(1, first_page.data());
  }
  return finding;
}

}  // namespace mirevast::db::cipher
