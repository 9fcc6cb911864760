#pragma once
// What the hosted import recognises bookings and statements by. The statement account is the
// own account every row names. A booking's identity names the same real booking again in a
// later statement: the bank's own entry reference where the statement's are unique, else its
// account, date, description, amount, direction and other reference, numbered among identical
// rows of the statement. The fingerprint is the same for the same content in any row order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/banking/statement/statement_row.hpp"

namespace mirevast::banking {

// The own account shared by every row; none for no rows, a row without one or two that differ.
std::optional<std::string> statement_account(const std::vector<ParsedStatementRow>& rows);

// Empty, or a placeholder such as "-", "n/a" or "keine Angabe" in any case and spacing.
bool is_absent_marker(std::string_view text);

// account|date|description|cents|in or out|kind:reference, blanks collapsed.
std::string statement_row_fingerprint_line(const ParsedStatementRow& row,
                                           const std::optional<std::string>& statement_account);

// One per row, in row order.
std::vector<std::string> booking_identities(const std::vector<ParsedStatementRow>& rows,
                                            const std::optional<std::string>& statement_account);

// SHA-256 of the account, a zero byte and the sorted fingerprint lines, each ended by a line
// feed: 64 lower-case hexadecimal digits.
std::string statement_fingerprint(const std::vector<ParsedStatementRow>& rows,
                                  const std::optional<std::string>& statement_account);

}  // namespace mirevast::banking
