/*
 * Turns the file at a path into bookings, or into a single German sentence saying why that failed.
 * The format is judged by the name's extension alone: the bytes are read whole under the size
 * limit, then parsed_rows hands them to the workbook or the CSV reader. Both readers report a
 * StatementReadError, which becomes text here, so callers deal with plain strings. No state is
 * kept between calls.
 */
#include "domains/banking/statement/statement_reader.hpp"

#include <fmt/format.h>

#include <system_error>

#include "base/read_file.hpp"
#include "base/unicode_case.hpp"
#include "base/utf8.hpp"
#include "domains/banking/statement/statement_csv.hpp"
#include "domains/banking/statement/statement_workbook.hpp"
#include "platform/file_error_text.hpp"

namespace mirevast::banking {

namespace {

constexpr std::string_view kNotText = "Die CSV-Datei ist nicht als Text lesbar (kein UTF-8).";
constexpr std::string_view kNoBookings = "Die Datei enthält keine gültigen Buchungszeilen.";

// After the last '.' of the last component, ASCII lower case; a leading '.' starts none.
std::string extension_of(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const std::size_t dot = name.rfind('.');
  // "Umsatz.CSV" gives "csv", while ".csv" and "csv" give an empty extension. The UTF-8 check
  // keeps invalid bytes out of the unsupported-format message, which repeats the extension.
  if (dot == std::string::npos || dot == 0 || !base::is_valid_utf8(name)) {
    return {};
  }
  return base::ascii_lower(name.substr(dot + 1));
}

std::string read_failure(const std::error_code& error) {
  if (error == std::errc::file_too_large) {
    // The figure follows the constant: 64 * 1024 * 1024 bytes divided by 1024 * 1024 prints as 64.
    return fmt::format("Die Datei ist zu groß: Kontoauszüge werden bis {} MB gelesen.",
                       kMaxStatementBytes / (1024 * 1024));
  }
  return "Datei konnte nicht gelesen werden: " + platform::file_error_text(error);
}

std::expected<std::vector<ParsedStatementRow>, std::string> parsed_rows(
    const platform::WorkbookReader& workbooks, std::string_view extension, std::string_view content,
    const RowProgress& progress) {
  std::expected<std::vector<ParsedStatementRow>, StatementReadError> rows;
  if (extension == "xlsx") {
    // An .xlsx file is a zip archive, not text, so the UTF-8 check below must not see it.
    rows = read_statement_workbook(workbooks, content, progress);
  } else if (!base::is_valid_utf8(content)) {
    return std::unexpected(std::string(kNotText));
  } else {
    rows = parse_statement_csv(content, progress);
  }
  if (!rows) {
    return std::unexpected(statement_read_message(rows.error()));
  }
  // A table with just a header row parses without an error into no rows. Refusing it here is what
  // keeps StatementFile::rows from being empty.
  if (rows->empty()) {
    return std::unexpected(std::string(kNoBookings));
  }
  return std::move(*rows);
}

}  // namespace

std::string statement_file_name(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  if (name.empty() || !base::is_valid_utf8(name)) {
    return "statement";
  }
  return name;
}

std::expected<StatementFile, std::string> read_bank_statement(
    const platform::WorkbookReader& workbooks, const std::filesystem::path& path,
    const RowProgress& progress) {
  const std::string extension = extension_of(path);
  StatementFile file;
  file.original_filename = statement_file_name(path);
  // Read before the extension is judged: a missing file says so, whatever its name.
  auto content = base::read_whole_file(path, kMaxStatementBytes);
  if (!content) {
    return std::unexpected(read_failure(content.error()));
  }
  if (extension != "csv" && extension != "xlsx") {
    return std::unexpected("Nicht unterstütztes Format: ." + extension +
                           " (nur .csv oder .xlsx werden unterstützt).");
  }
  auto rows = parsed_rows(workbooks, extension, *content, progress);
  if (!rows) {
    return std::unexpected(std::move(rows.error()));
  }
  file.rows = std::move(*rows);
  file.format = extension;
  return file;
}

}  // namespace mirevast::banking
