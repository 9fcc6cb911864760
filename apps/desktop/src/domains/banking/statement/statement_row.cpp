/*
 * Lookups on parsed statements: the fixed name of a reference kind, the German text for a read
 * error, and the latest booking date.
 */
#include "domains/banking/statement/statement_row.hpp"

#include <array>

namespace mirevast::banking {

namespace {

// Indexed by the enum's value, so the order must follow ReferenceKind's declaration: customer has
// the value 3 and gives "Customer".
constexpr std::array<std::string_view, 5> kReferenceKindNames = {"BankEntry", "EndToEnd", "Mandate",
                                                                 "Customer", "Unspecified"};

}  // namespace

std::string_view reference_kind_name(ReferenceKind kind) {
  return kReferenceKindNames[static_cast<std::size_t>(kind)];
}

std::string statement_read_message(const StatementReadError& error) {
  switch (error.kind) {
    case StatementReadError::Kind::missing_column:
      return "Spalte \"" + error.detail + "\" wurde in der Kopfzeile nicht gefunden.";
    case StatementReadError::Kind::no_data_rows:
      return "Die Datei enthält keine Datenzeilen.";
    case StatementReadError::Kind::row:
      // Row 0 is the file as a whole: its reader's text stands alone.
      return error.row == 0 ? error.detail
                            : "Zeile " + std::to_string(error.row) + ": " + error.detail;
  }
  // Reached just for a value outside the enumerators, as each case above returns.
  return error.detail;
}

std::optional<std::string> latest_occurred_on(const std::vector<ParsedStatementRow>& rows) {
  const ParsedStatementRow* latest = nullptr;
  for (const ParsedStatementRow& row : rows) {
    // Comparing the strings is comparing the dates, because "YYYY-MM-DD" is zero-padded with the
    // year first: "2024-02-01" sorts after "2024-01-31".
    if (latest == nullptr || row.occurred_on >= latest->occurred_on) {
      latest = &row;
    }
  }
  if (latest == nullptr) {
    return std::nullopt;
  }
  return latest->occurred_on;
}

}  // namespace mirevast::banking
