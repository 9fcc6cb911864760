/*
 * Writes one account's rows into a JSON document and copies its document originals beside it. The
 * tables are read first, then the folder is created, the originals are copied and the JSON is
 * written last, because it lists the outcome of each copy. The copying steps share one
 * ExportResult through Copying, counting the copies and collecting a reason for each original left
 * out. Database errors and failed writes end the export, while an original that cannot be used
 * only adds to the missing list.
 */
#include "domains/account/data_export.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "base/file_stamp.hpp"
#include "base/replace_file.hpp"
#include "base/rfc3339_time.hpp"
#include "base/sha256.hpp"
#include "base/short_address.hpp"
#include "base/try.hpp"
#include "db/managed_file.hpp"
#include "db/pool.hpp"
#include "db/row_json.hpp"
#include "db/row_reader.hpp"
#include "domains/account/account_folder.hpp"
#include "platform/file_error_text.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::account {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;  // sorted keys throughout the document

// The sort order here also fixes the order of the "documents" array and of
// ExportResult::originals.
constexpr std::string_view kOriginalsQuery =
    "SELECT id, original_filename, stored_path, content_hash FROM sources WHERE account_scope = "
    "? ORDER BY received_at";
constexpr std::string_view kOriginalAbsent = "Original fehlt auf der Festplatte";
constexpr std::string_view kOriginalChanged =
    "Original stimmt nicht mehr mit dem gespeicherten Prüfwert überein";
// A document id becomes part of a file name, so only the archive's own id form is taken.
constexpr std::string_view kIdMalformed = "Dokumentkennung hat nicht die erwartete Form";

// Every row of the query, the scope bound to its one placeholder.
std::expected<json, db::DbError> scoped_rows(sqlite3* db, std::string_view sql,
                                             std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, sql));
  stmt.bind_text(1, scope);
  MIREVAST_TRY(auto rows,
               db::read_rows(stmt, [](db::Statement& row) { return db::row_to_json(row); }));
  return json(std::move(rows));
}

std::expected<json, db::DbError> exported_tables(sqlite3* db,
                                                 std::span<const db::TableDeclaration> declared,
                                                 std::string_view scope) {
  json tables = json::object();
  for (const db::TableDeclaration& table : declared) {
    if (!table.exported()) {
      continue;
    }
    // SQLite cannot bind a table name, so the name and the condition are pasted into the SQL and
    // must come from the program's own declarations. Only the scope is bound, which is why
    // table.text has to contain the one placeholder.
    MIREVAST_TRY(
        tables[std::string(table.table)],
        scoped_rows(db, fmt::format("SELECT * FROM {} WHERE {}", table.table, table.text), scope));
  }
  // A feed address works like a password: the export names it only as the settings show it.
  for (json& subscription : tables["calendar_subscriptions"]) {
    // A NULL address stays null. If no table of this name was exported, the operator[] above adds
    // the key with a null value and the loop runs zero times.
    if (subscription.contains("url") && subscription["url"].is_string()) {
      subscription["url"] = base::shortened_address(subscription["url"].get<std::string>());
    }
  }
  return tables;
}

// A document's id: 32 lower-case hexadecimal digits, the form the archive gives every original.
bool is_document_id(std::string_view id) {
  // The ranges are spelled out, so 'A' is refused, and so are '.', '/' and '\', which keeps path
  // syntax out of the file name built from the id.
  return id.size() == 32 && std::ranges::all_of(id, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

AccountError file_failure(std::error_code code) {
  return {AccountError::Kind::file, code.message(), code};
}

// The bytes, or the user's text for why they could not be read.
std::expected<std::string, std::string> read_whole(const fs::path& path) {
  // Binary mode stops Windows from translating line endings, which would change the bytes and so
  // the hash compared later.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // The system error has to be fetched straight after the failed open, before another call can
    // overwrite it.
    return std::unexpected(platform::file_error_text(platform::last_system_error()));
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    return std::unexpected(platform::file_error_text(platform::last_system_error()));
  }
  return bytes;
}

// One row of sources. The filename may be NULL in the database; messages then fall back to the id.
struct Original {
  std::string id;
  std::optional<std::string> filename;
  std::string stored_path;
  std::string content_hash;
};

// Holds references to the caller's objects, so it must not outlive the export_account_data call
// that builds it. Only result is written through it.
struct Copying {
  const fs::path& data_dir;
  const fs::path& exports;
  const std::string& base_name;
  ExportResult& result;
};

// An absent filename or copy becomes JSON null, so an entry has the same five keys whatever its
// status. "sha256" is the stored hash, even when the file on disk no longer matches it.
json entry_for(const Original& original, std::string_view status, std::optional<std::string> file) {
  return json{{"sourceId", original.id},
              {"originalFilename", original.filename ? json(*original.filename) : json(nullptr)},
              {"sha256", original.content_hash},
              {"file", file ? json(*file) : json(nullptr)},
              {"status", status}};
}

// Records the loss twice: as a line for the user, such as "brief.pdf: Original fehlt auf der
// Festplatte", and as an entry whose "file" is null. A single line in missing is enough to mark
// the whole export incomplete.
json not_copied(const Original& original, std::string_view status, std::string_view reason,
                ExportResult& result) {
  result.missing.push_back(original.filename.value_or(original.id) + ": " + std::string(reason));
  return entry_for(original, status, std::nullopt);
}

// Checks the id, the path, the readability and the hash before anything is written. A problem with
// the original itself gives a normal entry; the error return is kept for a copy that cannot be
// written, because it stops the whole export.
std::expected<json, AccountError> copy_original(const Original& original, Copying& copying) {
  if (!is_document_id(original.id)) {
    return not_copied(original, "fehlt", kIdMalformed, copying.result);
  }
  db::ManagedFileOutcome checked =
      db::resolve_managed_file(copying.data_dir, runtime::kSourcesFolder, original.stored_path);
  if (auto* refusal = std::get_if<db::ManagedFileRefused>(&checked)) {
    return not_copied(original, "fehlt", refusal->reason, copying.result);
  }
  // An outcome that is neither a refusal nor a path is reported as a file absent from the disk.
  const auto* path = std::get_if<fs::path>(&checked);
  if (path == nullptr) {
    return not_copied(original, "fehlt", kOriginalAbsent, copying.result);
  }
  auto bytes = read_whole(*path);
  if (!bytes) {
    return not_copied(original, "fehlt", bytes.error(), copying.result);
  }
  // The hash is taken from the bytes in memory, and those same bytes are written below, so a
  // change to the file after reading cannot slip into the copy.
  if (base::sha256_hex(*bytes) != original.content_hash) {
    return not_copied(original, "beschädigt", kOriginalChanged, copying.result);
  }
  // The shared base name ties each copy to its JSON document: "<base>.json" lies beside
  // "<base>-dokument-<id>". The copy has no extension; the original filename is found only in its
  // entry.
  std::string name = copying.base_name + "-dokument-" + original.id;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  if (auto written = base::replace_file(copying.exports / name, {data, bytes->size()}); !written) {
    return std::unexpected(file_failure(written.error()));
  }
  // Counted only after the write has succeeded, so the count equals the number of paths in
  // originals.
  ++copying.result.documents_exported;
  copying.result.originals.push_back(copying.exports / name);
  return entry_for(original, "exportiert", name);
}

std::expected<std::vector<Original>, db::DbError> read_originals(sqlite3* db,
                                                                 std::string_view scope) {
  MIREVAST_TRY(const json rows, scoped_rows(db, kOriginalsQuery, scope));
  std::vector<Original> originals;
  for (const json& row : rows) {
    const json& name = row["original_filename"];
    originals.push_back({row["id"].get<std::string>(),
                         name.is_string() ? std::optional(name.get<std::string>()) : std::nullopt,
                         row["stored_path"].get<std::string>(),
                         row["content_hash"].get<std::string>()});
  }
  return originals;
}

// Yields one entry per row, copied or not. A failed query or a failed write returns an error
// instead of a shorter array.
std::expected<json, AccountError> copy_originals(sqlite3* db, std::string_view scope,
                                                 Copying& copying) {
  auto originals = read_originals(db, scope);
  if (!originals) {
    return std::unexpected(account_error(originals.error()));
  }
  json documents = json::array();
  for (const Original& original : *originals) {
    MIREVAST_TRY(json entry, copy_original(original, copying));
    documents.push_back(std::move(entry));
  }
  return documents;
}

}  // namespace

Json export_result_json(const ExportResult& result) {
  Json originals = Json::array();
  for (const fs::path& copy : result.originals) {
    originals.push_back(copy.string());
  }
  return Json{{"path", result.path.string()},
              {"complete", result.complete},
              {"documentsExported", result.documents_exported},
              {"missing", result.missing},
              {"originals", std::move(originals)}};
}

std::expected<ExportResult, AccountError> export_account_data(
    db::Pool& pool, std::span<const db::TableDeclaration> declared, std::string_view scope,
    const fs::path& data_dir) {
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(account_error(connection.error()));
  }
  // Runs before any folder or file is created, so a database error here leaves nothing on disk.
  auto tables = exported_tables(connection->get(), declared, scope);
  if (!tables) {
    return std::unexpected(account_error(tables.error()));
  }
  // Taken once, so that "exportedAt" and the stamp in the file names describe the same moment.
  const auto now = std::chrono::system_clock::now();
  json document{
      {"exportedAt", base::format_utc(std::chrono::time_point_cast<std::chrono::nanoseconds>(now))},
      {"format", "mirevast-export-v1"},
      {"tables", std::move(*tables)}};
  const fs::path exports = data_dir / runtime::kExportsFolder;
  std::error_code ec;
  fs::create_directories(exports, ec);
  if (ec) {
    return std::unexpected(file_failure(ec));
  }
  const std::string base_name = account_export_prefix(scope) + base::utc_file_stamp(now);
  ExportResult result;
  Copying copying{data_dir, exports, base_name, result};
  MIREVAST_TRY(json documents, copy_originals(connection->get(), scope, copying));
  // Has to follow copy_originals, which fills result.missing through the reference in copying.
  result.complete = result.missing.empty();
  document["documents"] = std::move(documents);
  document["complete"] = result.complete;
  document["missing"] = result.missing;
  std::string text;
  // SQLite does not check that stored text is valid UTF-8, but dump throws when it is not. The
  // exception is turned into an error value here, like the other failures of this function.
  try {
    text = document.dump(2);
  } catch (const json::exception& error) {  // text that is not UTF-8
    return std::unexpected(AccountError{AccountError::Kind::file, error.what()});
  }
  // Set and written after the copies, so a JSON document that names a copy appears only once that
  // copy has been written.
  result.path = exports / (base_name + ".json");
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  if (auto written = base::replace_file(result.path, {data, text.size()}); !written) {
    return std::unexpected(file_failure(written.error()));
  }
  return result;
}

}  // namespace mirevast::account
