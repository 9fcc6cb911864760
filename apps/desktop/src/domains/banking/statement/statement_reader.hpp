#pragma once
// Reading the statement file the user picked: read once, whole, then parsed from those bytes by
// its extension (".csv" as UTF-8 text, ".xlsx" as a workbook; the letter case does not count),
// which are let go once the rows are read: the archive copies its original from the file.
// Every failure is the one German text the import shows; nothing is stored here.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "domains/banking/statement/statement_row.hpp"
#include "platform/workbook_reader.hpp"

namespace mirevast::banking {

// The largest statement file read; the archive keeps originals up to the same size.
inline constexpr std::size_t kMaxStatementBytes = 64 * 1024 * 1024;

struct StatementFile {
  std::string original_filename;         // the path's last part; "statement" without a UTF-8 one
  std::vector<ParsedStatementRow> rows;  // never empty
  std::string format;                    // "csv" or "xlsx"
};

// The name the statement is filed under, known before the file is read.
std::string statement_file_name(const std::filesystem::path& path);

// A workbook is read by `workbooks`.
std::expected<StatementFile, std::string> read_bank_statement(
    const platform::WorkbookReader& workbooks, const std::filesystem::path& path,
    const RowProgress& progress = {});

}  // namespace mirevast::banking
