#pragma once
// Excel statements for the tests, written as what they are: a zip package of XML parts. A test
// gives the rows of the first sheet as SpreadsheetML and what else the workbook should hold.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace mirevast::testing {

using PackageParts = std::vector<std::pair<std::string, std::string>>;  // name, content

// The parts zipped (deflated) into the bytes of one file.
std::string zip_package(const PackageParts& parts);

// The same with one more part of `size` spaces, which is never held in memory whole.
std::string zip_package_with_blank_part(const PackageParts& parts, const std::string& name,
                                        std::size_t size);

struct WorkbookSpec {
  std::string sheet_data = {};                   // the content of <sheetData>
  std::vector<std::string> shared_strings = {};  // the content of each <si>
  // The number formats of the styles 0, 1, …; style 1 is numFmtId 14 (a date) by default.
  std::vector<unsigned> cell_formats = {0, 14};
  std::string custom_formats = {};  // <numFmt> elements
  bool date1904 = false;
  // "x:" writes every SpreadsheetML element with that prefix, as some exporters do.
  std::string prefix = {};
};

// The parts of a workbook of two sheets whose first (by the workbook's order) is
// "xl/worksheets/statement.xml" with the given rows; the second, "xl/worksheets/sheet1.xml",
// holds a lone "wrong sheet" and comes first in the package's relationships.
PackageParts workbook_parts(const WorkbookSpec& spec);

// zip_package(workbook_parts(spec)).
std::string statement_workbook(const WorkbookSpec& spec);

}  // namespace mirevast::testing
