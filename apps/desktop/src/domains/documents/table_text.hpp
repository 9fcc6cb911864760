#pragma once
// CSV and TSV tables as passages: the shared lenient reader (base/csv_records.hpp, where only
// a quote that never closes is an error), and passages of at most 20 rows that each begin with
// the header line, so a figure is always quoted with the names of its columns.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/csv_records.hpp"
#include "domains/documents/extraction_outcome.hpp"

namespace mirevast::documents {

using TableRecord = base::CsvRecord;

// The records in file order; the German note for the user when a quote is never closed.
std::expected<std::vector<TableRecord>, std::string> read_table_records(std::string_view text,
                                                                        char delimiter);

// Blank records are skipped; the first record left is the header. A header alone gives none.
std::vector<ExtractedPassage> table_passages(const std::vector<TableRecord>& records,
                                             char delimiter);

// The cells joined by the delimiter; a cell that holds the delimiter, a quote or a line break
// is quoted, its quotes doubled, so the line reads back as the same cells.
std::string table_row_text(const TableRecord& cells, char delimiter);

ExtractedPassage table_passage(std::int64_t ordinal, std::string_view header_line,
                               std::size_t columns, const std::vector<std::string>& row_lines,
                               bool rows_differ);

}  // namespace mirevast::documents
