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

std::vector<ExtractedPassage> table_passages(const std::vector<TableRecord>& records,
                                             char delimiter) {
  std::vector<const TableRecord*> kept;
  for (const TableRecord& record : records) {
    if (!is_blank(record)) {
      kept.push_back(&record);
    }
  }
  std::vector<ExtractedPassage> out;
  if (kept.empty()) {
    return out;
  }

  const std::size_t columns = kept.front()->size();
  const std::string header_line = table_row_text(*kept.front(), delimiter);
  const std::size_t header_length = base::utf8_length(header_line);
  std::vector<std::string> group;
  std::size_t budget = header_length;
  bool rows_differ = false;
  const auto close_group = [&] {
    out.push_back(table_passage(static_cast<std::int64_t>(out.size()), header_line, columns, group,
                                rows_differ));
    group.clear();
    rows_differ = false;
  };

  for (std::size_t i = 1; i < kept.size(); ++i) {
    std::string line = table_row_text(*kept[i], delimiter);
    const std::size_t cost = base::utf8_length(line) + 1;
    if (group.size() == kRowsPerPassage) {
      close_group();
      budget = header_length + cost;
    } else {
      budget += cost;
      if (!group.empty() && budget > kPassageLimit) {
        close_group();
        budget = header_length + cost;
      }
    }
    rows_differ = rows_differ || kept[i]->size() != columns;
    group.push_back(std::move(line));
  }
  if (!group.empty()) {
    close_group();
  }
  return out;
}

}  // namespace mirevast::documents
