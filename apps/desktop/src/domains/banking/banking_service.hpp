#pragma once
// The banking's own part of the platform for the whole run: the reader of the Excel workbooks
// bank statements come in. Made once by the composition root; reached as
// state.service<banking::BankingService>().

#include <utility>

#include "platform/workbook_reader.hpp"

namespace mirevast::banking {

struct BankingService {
  explicit BankingService(platform::WorkbookReader reader = {}) : workbooks(std::move(reader)) {}

  // Reads the first sheet of an Excel workbook; none where the platform has no workbook reader.
  platform::WorkbookReader workbooks;
};

}  // namespace mirevast::banking
