#pragma once
// Which cell styles of a workbook show a number as a date: the built-in date and time formats
// by their number, and a format of the workbook's own whose code has a date or time letter
// outside its quoted texts, escapes and bracketed parts ("[Red]", "[$-407]").

#include <pugixml.hpp>

#include <string_view>
#include <vector>

namespace mirevast::platform::workbook {

bool is_date_format_code(std::string_view code);

// By cell style index (the "s" of a cell): the entries of the style sheet's cellXfs.
std::vector<bool> date_styles(pugi::xml_node style_sheet);

}  // namespace mirevast::platform::workbook
