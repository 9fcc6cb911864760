/*
 * Works out for each cell style whether its number format shows a date. date_styles first judges
 * the workbook's own formats with is_date_format_code and keeps the verdicts by format id, then
 * looks up each xf entry's id there and falls back to the built-in ranges.
 */
#include "platform/linux/workbook/workbook_styles.hpp"

#include <map>
#include <string>

#include "platform/linux/workbook/workbook_xml.hpp"

namespace mirevast::platform::workbook {

namespace {

// 14 to 22 and 45 to 47 everywhere, 27 to 36 and 50 to 58 in East Asian locales.
bool is_built_in_date_format(unsigned id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
         (id >= 50 && id <= 58);
}

bool is_date_letter(char c) {
  switch (c) {
    case 'd':
    case 'D':
    case 'm':
    case 'M':
    case 'y':
    case 'Y':
    case 'h':
    case 'H':
    case 's':
    case 'S':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool is_date_format_code(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') {
      // Without a closing quote find gives npos; cutting it to the code's size ends the loop,
      // where npos plus the loop's increment would wrap to 0 and scan the code again without end.
      i = std::min(code.find('"', i + 1), code.size());
    } else if (c == '[') {
      i = std::min(code.find(']', i + 1), code.size());
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is shown, padded or repeated as it is
    } else if (is_date_letter(c)) {
      return true;
    }
  }
  return false;
}

std::vector<bool> date_styles(pugi::xml_node style_sheet) {
  std::map<unsigned, bool> custom;
  for (pugi::xml_node format : child(style_sheet, "numFmts").children()) {
    if (local_name(format.name()) == "numFmt") {
      custom[attribute(format, "numFmtId").as_uint()] =
          is_date_format_code(attribute(format, "formatCode").value());
    }
  }
  std::vector<bool> styles;
  for (pugi::xml_node style : child(style_sheet, "cellXfs").children()) {
    if (local_name(style.name()) != "xf") {
      continue;
    }
    const unsigned id = attribute(style, "numFmtId").as_uint();
    const auto own = custom.find(id);
    // A format the workbook defines wins even where its id lies in a built-in range.
    styles.push_back(own != custom.end() ? own->second : is_built_in_date_format(id));
  }
  return styles;
}

}  // namespace mirevast::platform::workbook
