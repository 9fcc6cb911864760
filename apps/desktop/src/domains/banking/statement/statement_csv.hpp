#pragma once
// A comma-separated statement: the comma always, never a guessed dialect (a semicolon export
// arrives as one cell per line and fails on its header), a leading byte-order mark skipped,
// empty lines skipped, every record a table row for parse_statement_rows.

#include <expected>
#include <string_view>
#include <vector>

#include "domains/banking/statement/statement_row.hpp"

namespace mirevast::banking {

// `text` is valid UTF-8.
std::expected<std::vector<ParsedStatementRow>, StatementReadError> parse_statement_csv(
    std::string_view text, const RowProgress& progress = {});

}  // namespace mirevast::banking
