#pragma once
// The client error file: the most recent front-end error reports, one JSON object per line,
// oldest first, at most kMaxClientErrors lines. Every report rewrites the whole file through a
// temporary file and a rename, so a failed write leaves the old file as it was. The file is the
// owner's alone (0600) and its reports are redacted as the main log's lines are.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "domains/diagnostics/client_error_record.hpp"
#include "domains/diagnostics/diagnostics_error.hpp"

namespace mirevast::diagnostics {

inline constexpr std::string_view kDiagnosticsFolder = "diagnostics";
inline constexpr std::string_view kClientErrorFile = "client-errors.jsonl";
inline constexpr std::string_view kClientErrorTempFile = "client-errors.jsonl.tmp";
inline constexpr std::size_t kMaxClientErrors = 200;

std::filesystem::path client_error_file(const std::filesystem::path& data_dir);

// Adds the record as the newest line, dropping the oldest beyond the limit. Lines that do not
// parse are kept.
std::expected<void, DiagnosticsError> append_client_error(const std::filesystem::path& data_dir,
                                                          const ClientErrorRecord& record);

// The file's lines (a CR LF break counts as one); a missing file or one that is not UTF-8
// text gives none.
std::vector<std::string> read_client_error_lines(const std::filesystem::path& file);

// The records of the lines that parse, in file order (oldest first).
std::vector<ClientErrorRecord> load_client_errors(const std::filesystem::path& data_dir);

// Deletes the file when it exists; the folder and a left-behind temporary file stay.
std::expected<void, DiagnosticsError> clear_client_error_log(const std::filesystem::path& data_dir);

}  // namespace mirevast::diagnostics
