#pragma once
// A bank statement as bookings: one row per booking, whichever format the file had, the table
// of text cells both formats are first turned into, and why such a table could not be read.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::banking {

// The kind of reference column a statement has, in the order the header is searched.
enum class ReferenceKind { bank_entry, end_to_end, mandate, customer, unspecified };

// "BankEntry", "EndToEnd", "Mandate", "Customer", "Unspecified": the names in fingerprints.
std::string_view reference_kind_name(ReferenceKind kind);

struct ParsedStatementRow {
  std::string occurred_on;        // a real date, "YYYY-MM-DD"
  std::string description;        // trimmed, never empty
  std::int64_t amount_cents = 0;  // the magnitude
  bool outgoing = false;          // money out; a zero amount is money in
  std::optional<std::string> reference;
  // Set on every row of a file whose header has a reference column, also where the cell is
  // empty.
  std::optional<ReferenceKind> reference_kind;
  std::optional<std::string> own_account;  // ASCII letters and digits, upper case
};

// Rows of text cells; rows may differ in length, and a missing cell reads as empty.
using StatementTable = std::vector<std::vector<std::string>>;

// Told how many of the table's data rows are read, now and then while a long table is read.
using RowProgress = std::function<void(std::size_t done, std::size_t total)>;

struct StatementReadError {
  enum class Kind {
    missing_column,  // detail: the column's label
    no_data_rows,    // the table has no rows at all
    row,             // detail: why the row cannot be read; row 0 is the file as a whole
  };
  Kind kind;
  std::string detail = {};
  std::size_t row = 0;  // the header is row 1

  bool operator==(const StatementReadError&) const = default;
};

// The German text the import shows.
std::string statement_read_message(const StatementReadError& error);

// The largest booking date, by byte order; none for no rows.
std::optional<std::string> latest_occurred_on(const std::vector<ParsedStatementRow>& rows);

}  // namespace mirevast::banking
