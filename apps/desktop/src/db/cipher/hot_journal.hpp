#pragma once
// Whose a hot rollback journal beside an encrypted database is, read before the engine plays it.
// The engine trusts a journal by its name: a hot one cuts the database to the size its header
// gives and writes its page images over the file, so the journal of another database (another
// profile's, copied beside this one) cuts a sound file before its first image fails to decrypt.
// A journal is this database's own when an image the rollback reads authenticates under the
// database's key and salt. Its records are walked as the rollback walks them, so that an image
// written whole and damaged since, at which the rollback would stop half-way, is found before
// anything is played.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <system_error>

#include "db/cipher/key.hpp"

namespace mirevast::db::cipher {

enum class JournalOrigin {
  none,             // no hot journal: none there, empty, its first byte zero, or a writer's
  ours,             // its images authenticate under the key: the engine rolls it back
  damaged,          // ours, but an image written whole no longer reads
  not_a_journal,    // it does not begin as a journal does, or with a header the engine refuses
  other_page_size,  // a journal of pages of another size
  not_ours,         // no image in it authenticates under the key and the database's salt
};

struct JournalFinding {
  JournalOrigin origin = JournalOrigin::none;
  std::uint32_t page_size = 0;  // of `other_page_size`
  // Page 1 of the database authenticates under the key; looked at where the journal is neither
  // missing nor the database's own, since only then it decides whether the key is the one.
  bool database_reads = false;
};

// The journal is the database's name followed by "-journal". Fails with the system's error where
// the journal or the database cannot be opened or read.
std::expected<JournalFinding, std::error_code> find_journal_origin(
    const std::filesystem::path& database, const Key& key);

}  // namespace mirevast::db::cipher
