#pragma once
// A worksheet as a table of texts: its used range, the rectangle from the first to the last
// row and column that hold a value. Rows are kept sparse: a row holds its cells up to its last
// value, and no row is wider than the range's first row (the header), whose names decide every
// column that is read. A sheet with values in A1 and XFD1048576 therefore costs a million empty
// rows, not seventeen billion cells. A cell longer than Excel lets one be is refused.

#include <pugixml.hpp>

#include <cstddef>
#include <expected>
#include <string>
#include <vector>

#include "platform/linux/workbook/workbook_values.hpp"
#include "platform/workbook_reader.hpp"

namespace mirevast::platform::workbook {

inline constexpr std::size_t kMaxCellCharacters = 32'767;

struct SheetContext {
  const std::vector<std::string>& shared_strings;
  const std::vector<bool>& date_styles;  // by style index
  DateSystem dates;
};

// The text of a shared string or an inline string: its text, or its runs' texts joined;
// phonetic hints are left out.
std::string string_item_text(pugi::xml_node item);

// The error is German, for the user.
std::expected<SheetRows, std::string> sheet_table(pugi::xml_node worksheet,
                                                  const SheetContext& context);

}  // namespace mirevast::platform::workbook
