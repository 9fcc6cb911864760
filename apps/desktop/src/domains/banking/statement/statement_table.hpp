#pragma once
// Reading a statement's table of cells as bookings. Row 1 is the header, matched cell by cell
// (trimmed, Unicode lower case) against fixed German and English column names: date,
// description and amount are required, a reference and an own-account column are taken when
// there. Every later row is a booking; the first row that cannot be read ends the whole read,
// so a blank or a sum row is reported rather than passed over. A booking's text and reference
// are a paragraph at most: a file whose one cell holds megabytes is no statement.

#include <cstddef>
#include <expected>
#include <vector>

#include "domains/banking/statement/statement_row.hpp"

namespace mirevast::banking {

inline constexpr std::size_t kMaxBookingTextCharacters = 1'000;

std::expected<std::vector<ParsedStatementRow>, StatementReadError> parse_statement_rows(
    const StatementTable& table, const RowProgress& progress = {});

}  // namespace mirevast::banking
