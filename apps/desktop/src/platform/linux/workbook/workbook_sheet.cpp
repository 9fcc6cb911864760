/*
 * Turns a worksheet's XML tree into a table of texts in two passes. First sheet_table walks the
 * row elements, and take_row files the cells that have a value under their row number while
 * tracking the leftmost column. Then used_range moves those cells to the origin of the used
 * rectangle and cuts them to the header's width. A cell's type attribute decides how its text is
 * made; indexes are resolved through the SheetContext, which is only read. The first error ends
 * the walk and reaches the caller as a German sentence, without a partial table.
 */
#include "platform/linux/workbook/workbook_sheet.hpp"

#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "platform/linux/workbook/workbook_xml.hpp"

namespace mirevast::platform::workbook {

namespace {

constexpr std::uint32_t kMaxColumn = 16384;  // XFD
constexpr std::uint32_t kMaxRow = 1048576;

constexpr std::string_view kCellTooLong =
    "Eine Zelle der Arbeitsmappe ist länger als 32.767 Zeichen.";
constexpr std::string_view kMissingText =
    "Eine Zelle der Arbeitsmappe verweist auf einen Text, den die Arbeitsmappe nicht enthält.";

struct CellPosition {
  std::uint32_t row = 0;     // from 1
  std::uint32_t column = 0;  // from 1
};

// "B12" as row 12, column 2; none beyond the sheet's limits or for any other text.
std::optional<CellPosition> cell_position(std::string_view reference) {
  CellPosition position;
  std::size_t i = 0;
  // Letters are digits from 1 to 26 in base 26: "AB" gives 1 * 26 + 2 = 28, "XFD" gives 24 * 676 +
  // 6 * 26 + 4 = 16384. A fourth letter is left to the digits and fails the number parse there.
  for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && i < 3; ++i) {
    position.column = position.column * 26 + static_cast<std::uint32_t>(reference[i] - 'A' + 1);
  }
  const std::string_view digits = reference.substr(i);
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), position.row);
  // The end check refuses trailing text such as "B12x", the check of the first digit a padded row
  // such as "B012".
  if (i == 0 || digits.empty() || digits.front() == '0' || error != std::errc() ||
      end != digits.data() + digits.size() || position.column > kMaxColumn || position.row == 0 ||
      position.row > kMaxRow) {
    return std::nullopt;
  }
  return position;
}

constexpr std::string_view kTooWide = "Eine Zeile der Arbeitsmappe hat mehr als 16384 Spalten.";

std::string invalid_reference(std::string_view reference) {
  return "Die Arbeitsmappe nennt den ungültigen Zellbezug „" + std::string(reference) + "“.";
}

std::string invalid_row(std::string_view row) {
  return "Die Arbeitsmappe nennt die ungültige Zeile „" + std::string(row) + "“.";
}

// None for a cell without a value, which is no part of the used range.
std::expected<std::optional<std::string>, std::string> stated_text(pugi::xml_node cell,
                                                                   const SheetContext& context) {
  const std::string_view type = attribute(cell, "t").value();
  const pugi::xml_node inline_string = child(cell, "is");
  if (type == "inlineStr" && inline_string) {
    return string_item_text(inline_string);
  }
  const pugi::xml_node value_node = child(cell, "v");
  if (!value_node) {
    return std::nullopt;
  }
  const std::string_view value = value_node.text().get();
  if (type == "s") {
    // The size as the default makes an empty v element fail the bound check instead of naming
    // string 0.
    const auto index = value_node.text().as_ullong(context.shared_strings.size());
    if (index >= context.shared_strings.size()) {
      return std::unexpected(std::string(kMissingText));
    }
    return context.shared_strings[index];
  }
  if (type == "b") {
    return value == "1" ? "true" : value == "0" ? "false" : std::string(value);
  }
  if (type == "d") {
    return iso_date_text(value);
  }
  if (type == "str" || type == "e" || type == "inlineStr") {
    return std::string(value);
  }
  // Reached by cells without a type and by types not handled above. A cell without an "s" reads as
  // style 0, so it is a date when the first cell style is one.
  const std::size_t style = attribute(cell, "s").as_uint();
  if (style < context.date_styles.size() && context.date_styles[style]) {
    return date_number_text(value, context.dates);
  }
  return number_text(value);
}

// A cell holds at most what Excel itself lets one hold; a part that unpacks to one cell of
// hundreds of megabytes is no table.
std::expected<std::optional<std::string>, std::string> cell_text(pugi::xml_node cell,
                                                                 const SheetContext& context) {
  MIREVAST_TRY(auto text, stated_text(cell, context));
  // A length of exactly 32,767 still passes.
  if (text && base::utf8_length(*text) > kMaxCellCharacters) {
    return std::unexpected(std::string(kCellTooLong));
  }
  return text;
}

// The cells of one row with their columns, in the order the sheet gives them.
using SheetRow = std::vector<std::pair<std::uint32_t, std::string>>;

struct UsedCells {
  // Sorted by row number, so used_range finds the first and last used row at the map's two ends,
  // whatever order the sheet has.
  std::map<std::uint32_t, SheetRow> rows;
  // Starts at the highest column a cell can have, so the first value's column replaces it or
  // equals it.
  std::uint32_t first_column = kMaxColumn;
};

// A cell without a reference takes the column after the cell before it: one that follows "C5"
// lands in column 4. Where a reference names another row than the row element does, the reference
// decides where that cell is filed.
std::expected<void, std::string> take_row(pugi::xml_node row, std::uint32_t row_number,
                                          const SheetContext& context, UsedCells& used) {
  std::uint32_t next_column = 1;
  for (pugi::xml_node cell : row.children()) {
    if (local_name(cell.name()) != "c") {
      continue;
    }
    CellPosition position{row_number, next_column};
    if (const pugi::xml_attribute reference = attribute(cell, "r")) {
      const auto given = cell_position(reference.value());
      if (!given) {
        return std::unexpected(invalid_reference(reference.value()));
      }
      position = *given;
    } else if (position.column > kMaxColumn) {
      return std::unexpected(std::string(kTooWide));
    }
    // Advances for a cell without a value too, since it still occupies its column.
    next_column = position.column + 1;
    MIREVAST_TRY(auto text, cell_text(cell, context));
    // An empty text is still a value and widens the used range; only a cell that states none is
    // left out.
    if (text) {
      used.rows[position.row].emplace_back(position.column, std::move(*text));
      used.first_column = std::min(used.first_column, position.column);
    }
  }
  return {};
}

std::vector<std::string> table_row(const SheetRow& cells, std::uint32_t first_column,
                                   std::size_t width) {
  std::vector<std::string> out;
  for (const auto& [column, text] : cells) {
    // Cannot wrap below zero: first_column is the minimum over all the cells collected.
    const std::size_t index = column - first_column;
    if (index >= width) {
      continue;
    }
    // Grows only as far as the cell needs and fills gaps with empty texts: with first column 2,
    // values in B and D give three entries, the middle one empty. Cells may come in any order; of
    // two for one column the later wins.
    if (out.size() <= index) {
      out.resize(index + 1);
    }
    out[index] = text;
  }
  return out;
}

SheetRows used_range(const UsedCells& used) {
  SheetRows table;
  if (used.rows.empty()) {
    return table;
  }
  const std::uint32_t first_row = used.rows.begin()->first;
  const std::uint32_t last_row = used.rows.rbegin()->first;
  // Built with the full sheet width, so nothing is cut: its own length is what limits the other
  // rows. With a header in B3 to D3 that length is 3, and a value in F4 has index 6 - 2 = 4 and is
  // dropped.
  const std::vector<std::string> header =
      table_row(used.rows.begin()->second, used.first_column, kMaxColumn);
  table.resize(last_row - first_row + 1);
  for (const auto& [row, cells] : used.rows) {
    table[row - first_row] = table_row(cells, used.first_column, header.size());
  }
  return table;
}

}  // namespace

// Looks at direct children only, so a "t" nested in a phonetic run is never reached.
std::string string_item_text(pugi::xml_node item) {
  std::string text;
  for (pugi::xml_node part : item.children()) {
    const std::string_view name = local_name(part.name());
    if (name == "t") {
      text += part.text().get();
    } else if (name == "r") {
      text += joined_text(part, "t");
    }
  }
  return text;
}

std::expected<SheetRows, std::string> sheet_table(pugi::xml_node worksheet,
                                                  const SheetContext& context) {
  UsedCells used;
  std::uint32_t next_row = 1;
  // Without a sheetData element the empty node has no children, and the result is an empty table.
  for (pugi::xml_node row : child(worksheet, "sheetData").children()) {
    if (local_name(row.name()) != "row") {
      continue;
    }
    std::uint32_t row_number = next_row;
    if (const pugi::xml_attribute given = attribute(row, "r")) {
      row_number = given.as_uint();
    }
    // Zero also stands for a row number that does not parse. The upper bound keeps the addition
    // below from overflowing and limits the table that used_range allocates.
    if (row_number == 0 || row_number > kMaxRow) {
      return std::unexpected(invalid_row(attribute(row, "r").value()));
    }
    next_row = row_number + 1;
    MIREVAST_TRY(take_row(row, row_number, context, used));
  }
  return used_range(used);
}

}  // namespace mirevast::platform::workbook
