#pragma once
// Taking in an original: bytes the account already holds are recognised by their hash and only
// recorded as a new arrival; new bytes under a known document key become its next version. The
// row is claimed (state received) before any file is written, the file is written and verified,
// and only then is the row stored. A crash in between leaves a received row for the start-up
// recovery. Which attempt may withdraw a row is decided by its writer token alone.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "db/pool.hpp"
#include "domains/documents/source_error.hpp"
#include "domains/documents/source_record.hpp"

namespace mirevast::documents {

// One arrival of a file; views of the caller's data, valid for the call.
struct DocumentArrival {
  std::string_view scope;
  // The file that arrived (a staged upload, a file the user picked), read in pieces and copied.
  std::filesystem::path file;
  std::string_view origin;  // kUploadOrigin, kBankingOrigin
  std::optional<std::string_view> file_name = std::nullopt;
  std::optional<std::string_view> declared_media_type = std::nullopt;
  std::optional<std::string_view> business_date = std::nullopt;
  // Chains versions; without it the file name does, else each upload starts its own chain.
  std::optional<std::string_view> document_key = std::nullopt;
};

struct StoredOriginal {
  std::string id;
  bool already_held = false;  // the account held these bytes before
};

// The storing alone, for the documents' own upload, which audits the arrival before it reads
// the record back.
std::expected<StoredOriginal, SourceError> store_document_original(
    db::Pool& pool, const std::filesystem::path& data_dir, const DocumentArrival& arrival);

// An original in the account's archive, and its record as it stood once kept.
struct KeptOriginal {
  Source source;
  bool already_held = false;

  // Its text is still to be read (read_document_later).
  bool unread() const { return source.state == source_state_name(SourceState::stored); }
};

// Keeping an original, the entry point for importers of other domains: all it needs is the
// database and the data folder the archive lies in.
std::expected<KeptOriginal, SourceError> keep_original(db::Pool& pool,
                                                       const std::filesystem::path& data_dir,
                                                       const DocumentArrival& arrival);

struct NewDocument {
  std::string id;
  std::int64_t version = 1;
};
struct HeldDocument {
  std::string id;
};
using IngestOutcome = std::variant<NewDocument, HeldDocument>;

std::expected<IngestOutcome, SourceError> ingest(db::Pool& pool,
                                                 const std::filesystem::path& data_dir,
                                                 const DocumentArrival& arrival);

// Deletes the row only while it is received and still carries this token; then its original,
// ignoring a failure to remove it.
std::expected<void, db::DbError> withdraw_import(db::Pool& pool,
                                                 const std::filesystem::path& data_dir,
                                                 std::string_view id, std::string_view token);

}  // namespace mirevast::documents
