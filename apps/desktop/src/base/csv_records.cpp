/*
 * Reads delimited text in one pass over its bytes. Bytes collect in the open cell, finished cells
 * in the open record, finished records in the result, and each step resets what the next one
 * needs. Flags carry the state between bytes: whether a quote is open and whether the line has
 * held anything yet.
 */
#include "base/csv_records.hpp"

namespace mirevast::base {

namespace {

// Good for one read only: the records are moved out, and an unclosed quote leaves its state
// behind.
class CsvReader {
 public:
  explicit CsvReader(CsvDialect dialect) : dialect_(dialect) {}

  std::expected<std::vector<CsvRecord>, UnclosedQuote> read(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      // Line ends are tested before the quoted state, so that a CR LF inside quotes also shrinks
      // to one LF.
      if (c == '\r') {
        if (i + 1 < text.size() && text[i + 1] == '\n') {
          ++i;
        }
        take_line_end();
      } else if (c == '\n') {
        take_line_end();
      } else if (quoted_) {
        take_quoted(text, i);
      } else if (c == '"' && cell_.empty() && !opened_) {
        quoted_ = true;
        opened_ = true;
        // A line of just two quotes thus gives a record with one empty cell, even when empty lines
        // are skipped.
        line_used_ = true;
      } else if (c == dialect_.delimiter) {
        end_cell();
        line_used_ = true;
      } else {
        cell_.push_back(c);
        line_used_ = true;
      }
    }
    if (quoted_) {
      // Only finished records are in the list, so its size is the index of the open one; skipped
      // empty lines do not count.
      return std::unexpected(UnclosedQuote{records_.size()});
    }
    // The last record needs no line end: "a" and "a" with a line end both give one record.
    if (line_used_) {
      end_record();
    }
    return std::move(records_);
  }

 private:
  void take_quoted(std::string_view text, std::size_t& i) {
    if (text[i] != '"') {
      cell_.push_back(text[i]);
    } else if (i + 1 < text.size() && text[i + 1] == '"') {
      // The second quote of the pair is used up here, which is why `i` comes by reference.
      cell_.push_back('"');
      ++i;
    } else {
      quoted_ = false;
    }
  }

  void take_line_end() {
    if (quoted_) {
      cell_.push_back('\n');
    } else if (line_used_ || !dialect_.skip_empty_lines) {
      end_record();
    }
  }

  void end_cell() {
    record_.push_back(std::move(cell_));
    cell_.clear();
    opened_ = false;
  }

  void end_record() {
    end_cell();
    records_.push_back(std::move(record_));
    record_.clear();
    line_used_ = false;
  }

  CsvDialect dialect_;
  std::string cell_;
  bool opened_ = false;     // the cell began with a quote, so a later quote is plain text
  bool quoted_ = false;     // inside a quoted cell
  bool line_used_ = false;  // the current record has seen a character
  CsvRecord record_;
  std::vector<CsvRecord> records_;
};

}  // namespace

std::expected<std::vector<CsvRecord>, UnclosedQuote> read_csv_records(std::string_view text,
                                                                      CsvDialect dialect) {
  return CsvReader(dialect).read(text);
}

}  // namespace mirevast::base
