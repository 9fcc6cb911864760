// The workbook reader's module: libzip and pugixml, opened at the first Excel statement read.
#include "platform/linux/engine_entries.hpp"
#include "platform/linux/workbook/workbook_first_sheet.hpp"

std::expected<std::optional<mirevast::platform::SheetRows>, std::string> mirevast_workbook_reader(
    std::string_view bytes) {
  return mirevast::platform::workbook::read_first_sheet(bytes);
}
