#pragma once
// The news domain's own state for the run: where the economic calendar is asked. Made once by
// the composition root; reached as state.service<news::NewsService>(). Tests point it at a
// calendar double on this machine.

#include <string>

#include "domains/news/finnhub_calendar.hpp"

namespace mirevast::news {

struct NewsService {
  std::string calendar_base = std::string(kFinnhubBaseUrl);
};

}  // namespace mirevast::news
