#pragma once
// The banking's own part of the platform for the whole run: the reader of the Excel workbooks
// bank statements come in, the imports running now, and the hosted imports this run is sending
// the later pages of. Made
// once by the composition root; reached as state.service<banking::BankingService>().

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/workbook_reader.hpp"

namespace mirevast::banking {

// One import as far as it has come (import_progress).
struct RunningImport {
  std::string file;
  std::string_view phase;
  std::size_t done = 0;
  std::size_t total = 0;
};

struct BankingService {
  explicit BankingService(platform::WorkbookReader reader = {}) : workbooks(std::move(reader)) {}

  // Reads the first sheet of an Excel workbook; none where the platform has no workbook reader.
  platform::WorkbookReader workbooks;

  // By the backend's import id; one statement may be sent twice at once.
  std::mutex sending_mutex;
  std::multiset<std::string, std::less<>> sending;

  // By the order they began in.
  std::mutex running_mutex;
  std::map<std::uint64_t, RunningImport> running;
  std::uint64_t last_running = 0;
};

}  // namespace mirevast::banking
