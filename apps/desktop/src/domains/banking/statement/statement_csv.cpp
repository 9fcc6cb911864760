/*
 * Splits the text of a comma-separated statement into records and hands them all to
 * parse_statement_rows, which makes the rows and is given the progress callback.
 */
#include "domains/banking/statement/statement_csv.hpp"

#include "base/csv_records.hpp"
#include "domains/banking/statement/statement_table.hpp"

namespace mirevast::banking {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The records after an unclosed quote cannot be told apart; reading on would lose them.
constexpr std::string_view kUnclosedQuote =
    "Ein Anführungszeichen wird nicht geschlossen, darum lassen sich die folgenden Zeilen nicht "
    "trennen.";

}  // namespace

std::expected<std::vector<ParsedStatementRow>, StatementReadError> parse_statement_csv(
    std::string_view text, const RowProgress& progress) {
  // Left in place, the mark would become part of the first header cell.
  if (text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  auto records = base::read_csv_records(text, {.delimiter = ',', .skip_empty_lines = true});
  if (!records) {
    // Returned before any row is parsed, so a statement with an unclosed quote yields no rows at
    // all.
    return std::unexpected(StatementReadError{
        StatementReadError::Kind::row, std::string(kUnclosedQuote), records.error().record + 1});
  }
  return parse_statement_rows(*records, progress);
}

}  // namespace mirevast::banking
