/*
 * Turns delimited text into passages of table rows. read_table_records parses the text, and
 * table_passages drops blank records, takes the first one left as the header and feeds the rest in
 * order to TablePassages, which groups them. Each finished group goes through table_passage, which
 * puts the header line above the rows. Header and rows are written anew by table_row_text, so
 * their quoting can differ from the input's.
 */
#include "domains/documents/table_text.hpp"

#include <algorithm>

#include "base/csv_records.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "domains/documents/long_text_split.hpp"

namespace mirevast::documents {

namespace {

constexpr std::size_t kRowsPerPassage = 20;

constexpr std::string_view kUnclosedQuote =
    "Die Tabelle ist fehlerhaft: ein Anführungszeichen wird nicht geschlossen, darum lässt "
    "sich nicht bestimmen, wo die Datensätze enden. Die Datei ist gespeichert und bleibt "
    "erhalten.";

// A record with no cells counts as blank too, since all_of holds on an empty range.
bool is_blank(const TableRecord& record) {
  return std::ranges::all_of(
      record, [](const std::string& cell) { return base::trim_white_space(cell).empty(); });
}

std::string quoted_cell(std::string_view cell) {
  std::string out = "\"";
  for (const char c : cell) {
    out.push_back(c);
    if (c == '"') {
      out.push_back('"');
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace

std::expected<std::vector<TableRecord>, std::string> read_table_records(std::string_view text,
                                                                        char delimiter) {
  auto records = base::read_csv_records(text, {.delimiter = delimiter});
  if (!records) {
    return std::unexpected(std::string(kUnclosedQuote));
  }
  return std::move(*records);
}

std::string table_row_text(const TableRecord& cells, char delimiter) {
  // The array has no terminating null, so its length is passed explicitly below.
  const char special[] = {delimiter, '"', '\n', '\r'};
  std::string out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) {
      out.push_back(delimiter);
    }
    const std::string& cell = cells[i];
    if (cell.find_first_of(std::string_view(special, sizeof special)) == std::string::npos) {
      out.append(cell);
    } else {
      out.append(quoted_cell(cell));
    }
  }
  return out;
}

ExtractedPassage table_passage(std::int64_t ordinal, std::string_view header_line,
                               std::size_t columns, const std::vector<std::string>& row_lines,
                               bool rows_differ) {
  ExtractedPassage passage;
  passage.text = std::string(header_line);
  for (const std::string& line : row_lines) {
    passage.text.append("\n").append(line);
  }
  passage.heading = "Tabelle (" + std::to_string(columns) +
                    (rows_differ ? " Spalten, mit abweichenden Zeilen)" : " Spalten)");
  passage.ordinal = ordinal;
  return passage;
}

namespace {

// The rows after the header in groups, each group a passage under the header: a group ends at
// its number of rows or before the row that would take it past the passage's length.
class TablePassages {
 public:
  TablePassages(const TableRecord& header, char delimiter)
      : delimiter_(delimiter),
        columns_(header.size()),
        header_line_(table_row_text(header, delimiter)),
        header_length_(base::utf8_length(header_line_)),
        budget_(header_length_) {}

  // budget_ tracks the length the open passage would have, in the units of base::utf8_length: a
  // header of 10 and two rows of 4 give 10 + 5 + 5 = 20, the extra one per row being the line
  // break that table_passage puts before it.
  void add(const TableRecord& row) {
    std::string line = table_row_text(row, delimiter_);
    const std::size_t cost = base::utf8_length(line) + 1;
    if (group_.size() == kRowsPerPassage) {
      close_group();
      budget_ = header_length_ + cost;
    } else {
      budget_ += cost;
      // A group's first row is accepted whatever its length, so a row too long on its own still
      // gets a passage, which then exceeds kPassageLimit.
      if (!group_.empty() && budget_ > kPassageLimit) {
        close_group();
        budget_ = header_length_ + cost;
      }
    }
    // Set only after a full group has been closed, because closing resets the flag: an uneven row
    // must mark the passage it lands in, not the one before.
    rows_differ_ = rows_differ_ || row.size() != columns_;
    group_.push_back(std::move(line));
  }

  std::vector<ExtractedPassage> finish() && {
    if (!group_.empty()) {
      close_group();
    }
    return std::move(out_);
  }

 private:
  void close_group() {
    out_.push_back(table_passage(static_cast<std::int64_t>(out_.size()), header_line_, columns_,
                                 group_, rows_differ_));
    group_.clear();
    rows_differ_ = false;
  }

  char delimiter_;
  std::size_t columns_;
  // Members initialise in declaration order: header_length_ is measured from header_line_, and
  // budget_ starts from header_length_.
  std::string header_line_;
  std::size_t header_length_;
  std::vector<std::string> group_;
  std::size_t budget_;
  bool rows_differ_ = false;
  std::vector<ExtractedPassage> out_;
};

}  // namespace

std::vector<ExtractedPassage> table_passages(const std::vector<TableRecord>& records,
                                             char delimiter) {
  // Pointers into records, which outlives them here, spare a copy of the cells.
  std::vector<const TableRecord*> kept;
  for (const TableRecord& record : records) {
    if (!is_blank(record)) {
      kept.push_back(&record);
    }
  }
  if (kept.empty()) {
    return {};
  }
  TablePassages passages(*kept.front(), delimiter);
  for (std::size_t i = 1; i < kept.size(); ++i) {
    passages.add(*kept[i]);
  }
  return std::move(passages).finish();
}

}  // namespace mirevast::documents
