#pragma once
// The first sheet of an Office Open XML workbook (.xlsx) as rows of cell texts: what a bank
// statement in Excel form is read from. The reader behind it (libzip and pugixml) is a module
// the program opens at the first workbook it reads.

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::platform {

// What the program says where it has no reader for workbooks.
inline constexpr char kWorkbookReaderMissing[] = "Der Excel-Import dieses Programms fehlt.";

// Rows of text cells; rows may differ in length, and a missing cell reads as empty.
using SheetRows = std::vector<std::vector<std::string>>;

// The first sheet's rows of the workbook in `bytes`; none for a workbook without sheets. The
// error is German: why the file is no readable workbook, or that there is no reader.
using WorkbookReader =
    std::function<std::expected<std::optional<SheetRows>, std::string>(std::string_view bytes)>;

}  // namespace mirevast::platform
