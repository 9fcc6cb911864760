#pragma once
// An Excel statement (.xlsx) as bookings: the first sheet, as the platform's workbook reader
// reads it, converted as every statement table is. A workbook that cannot be read, or no
// reader, is the row-0 error with the reason.

#include <expected>
#include <string_view>
#include <vector>

#include "domains/banking/statement/statement_row.hpp"
#include "platform/workbook_reader.hpp"

namespace mirevast::banking {

// `bytes` is the file as read.
std::expected<std::vector<ParsedStatementRow>, StatementReadError> read_statement_workbook(
    const platform::WorkbookReader& workbooks, std::string_view bytes,
    const RowProgress& progress = {});

}  // namespace mirevast::banking
