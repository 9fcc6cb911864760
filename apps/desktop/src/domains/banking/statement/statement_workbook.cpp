/*
 * Hands the file's bytes to the platform's workbook reader and the resulting table to the parser
 * that statement tables share.
 */
#include "domains/banking/statement/statement_workbook.hpp"

#include <utility>

#include "domains/banking/statement/statement_table.hpp"

namespace mirevast::banking {

std::expected<std::vector<ParsedStatementRow>, StatementReadError> read_statement_workbook(
    const platform::WorkbookReader& workbooks, std::string_view bytes,
    const RowProgress& progress) {
  auto table =
      workbooks ? workbooks(bytes) : std::unexpected(std::string(platform::kWorkbookReaderMissing));
  if (!table) {
    return std::unexpected(
        StatementReadError{StatementReadError::Kind::row, std::move(table.error()), 0});
  }
  // The result has two layers: the outer one failed above with a reason, the inner one is empty
  // when the workbook was read but gave no table.
  if (!*table) {
    return std::unexpected(StatementReadError{StatementReadError::Kind::no_data_rows});
  }
  return parse_statement_rows(**table, progress);
}

}  // namespace mirevast::banking
