#pragma once
// A workbook's first sheet in the workbook's order, found through the package's relationships,
// read with its shared strings, its date styles and its date system: the workbook reader of its
// module.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/workbook_reader.hpp"

namespace mirevast::platform::workbook {

// `bytes` is the file as read; the error is German.
std::expected<std::optional<SheetRows>, std::string> read_first_sheet(std::string_view bytes);

}  // namespace mirevast::platform::workbook
