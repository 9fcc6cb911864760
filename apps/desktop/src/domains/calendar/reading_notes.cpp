#include "domains/calendar/reading_notes.hpp"

#include "base/echoed_value.hpp"

namespace mirevast::calendar {

namespace {

constexpr std::size_t kTitlesShown = 10;

}  // namespace

void add_reading_notes_json(Json& out, const ReadingNotes& notes) {
  Json titles = Json::array();
  for (std::size_t i = 0; i < notes.skipped_series.size() && i < kTitlesShown; ++i) {
    titles.push_back(base::echoed_value(notes.skipped_series[i]));
  }
  out["readAsUtc"] = notes.read_as_utc;
  out["skippedSeries"] = notes.skipped_series.size();
  out["skippedTitles"] = std::move(titles);
  out["note"] = notes.skipped_series.empty() ? Json(nullptr) : Json(kSkippedSeriesNote);
}

}  // namespace mirevast::calendar
