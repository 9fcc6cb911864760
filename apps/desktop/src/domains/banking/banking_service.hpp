#pragma once
// The banking's own part of the platform for the whole run: the reader of the Excel workbooks
// bank statements come in, and the hosted imports this run is sending the later pages of. Made
// once by the composition root; reached as state.service<banking::BankingService>().

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/workbook_reader.hpp"

namespace mirevast::banking {

struct BankingService {
  explicit BankingService(platform::WorkbookReader reader = {}) : workbooks(std::move(reader)) {}

  // Reads the first sheet of an Excel workbook; none where the platform has no workbook reader.
  platform::WorkbookReader workbooks;

  // By the backend's import id; one statement may be sent twice at once.
  std::mutex sending_mutex;
  std::multiset<std::string, std::less<>> sending;
};

}  // namespace mirevast::banking
