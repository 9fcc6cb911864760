#pragma once
// An Excel statement (.xlsx) as bookings: the first sheet in the workbook's order, found
// through the package's relationships, read with its shared strings, its date styles and its
// date system, then converted as every statement table is. A workbook that cannot be read
// is the row-0 error with the reason.

#include <expected>
#include <string_view>
#include <vector>

#include "domains/banking/statement_row.hpp"

namespace mirevast::banking {

// `bytes` is the file as read.
std::expected<std::vector<ParsedStatementRow>, StatementReadError> read_statement_workbook(
    std::string_view bytes, const RowProgress& progress = {});

}  // namespace mirevast::banking
