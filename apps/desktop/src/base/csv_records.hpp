#pragma once
// Comma-separated (or tab-separated) text as records of cells: our own lenient reader, the one of
// the program, shared by the document archive's table text, the bank statement reader and the
// candle files. A cell that begins with '"'
// is quoted until the next lone '"' (a doubled one stands for one quote); a quote anywhere else
// is plain text. A record ends at LF, CR or CR LF; the same line ends inside a quoted cell
// become LF. Cells are not trimmed, records may differ in length, and a quote that never
// closes is the one error. The delimiter, quotes and line ends are ASCII, so the text is read
// byte by byte: no byte of a longer UTF-8 character can be taken for one of them.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::base {

using CsvRecord = std::vector<std::string>;

struct CsvDialect {
  char delimiter = ',';
  // An empty line gives no record; otherwise it gives one empty cell.
  bool skip_empty_lines = false;
};

// The record (0-based, among those returned before it) whose quote never closes.
struct UnclosedQuote {
  std::size_t record = 0;
  bool operator==(const UnclosedQuote&) const = default;
};

std::expected<std::vector<CsvRecord>, UnclosedQuote> read_csv_records(std::string_view text,
                                                                      CsvDialect dialect);

}  // namespace mirevast::base
