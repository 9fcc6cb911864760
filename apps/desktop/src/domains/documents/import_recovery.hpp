#pragma once
// Settling, once per start, the imports an earlier run left received, by what is on disk:
// bytes that verify complete the import (from the original or from a verified fragment),
// bytes that provably differ make the document damaged and stay for inspection, bytes that
// cannot be read now leave the row for the next start, and bytes that never arrived withdraw
// the row. Then every file in the originals folder that no row claims is removed.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "db/pool.hpp"
#include "domains/documents/source_error.hpp"

namespace mirevast::documents {

struct ImportRecoveryReport {
  std::uint64_t completed = 0;      // original verified, marked stored
  std::uint64_t from_fragment = 0;  // completed from a verified fragment
  std::uint64_t abandoned = 0;      // neither original nor verified fragment: withdrawn
  std::uint64_t damaged = 0;        // original readable and different
  std::uint64_t pending = 0;        // a file could not be read: left received
  std::uint64_t strays = 0;         // files of no row, removed

  bool anything() const {
    return completed + from_fragment + abandoned + damaged + pending + strays > 0;
  }
};

// Ends early with the database error, or with a storage error when a verified fragment cannot
// be moved into place; what was settled before stays settled.
std::expected<ImportRecoveryReport, SourceError> recover_unfinished_imports(
    db::Pool& pool, const std::filesystem::path& data_dir);

// The verdict on one file against the hash it must have.
struct FileCheck {
  enum class Kind { matches, differs, missing, unreadable };
  Kind kind;
  std::string reason;  // the system's text, when unreadable
};

FileCheck verify_stored_file(const std::filesystem::path& path, std::string_view expected_hash);

// The first fragment of the id that verifies; unreadable when none does and one could not be
// read (the latest such text), or when the folder cannot be listed.
struct FragmentSearch {
  enum class Kind { found, unreadable, none };
  Kind kind;
  std::filesystem::path fragment;  // when found
  std::string reason;              // when unreadable
};

FragmentSearch find_verified_fragment(const std::filesystem::path& folder, std::string_view id,
                                      std::string_view expected_hash);

}  // namespace mirevast::documents
