/*
 * Collects unknown zone names while a document is read, and writes the notes into a JSON answer
 * with its name lists capped.
 */
#include "domains/calendar/reading_notes.hpp"

#include <algorithm>

#include "base/echoed_value.hpp"

namespace mirevast::calendar {

void note_unknown_zone(ReadingNotes& notes, std::string_view zone) {
  // Once the list is full, further names are dropped without a search; the count of times read as
  // UTC is kept separately.
  if (notes.unknown_zones.size() < kNamesShown &&
      std::ranges::find(notes.unknown_zones, zone) == notes.unknown_zones.end()) {
    notes.unknown_zones.emplace_back(zone);
  }
}

Json shown_names(const std::vector<std::string>& names) {
  Json shown = Json::array();
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) {
    shown.push_back(base::echoed_value(names[i]));
  }
  return shown;
}

void add_reading_notes_json(Json& out, const ReadingNotes& notes) {
  out["readAsUtc"] = notes.read_as_utc;
  out["unknownZones"] = shown_names(notes.unknown_zones);
  out["readAsUtcNote"] = notes.read_as_utc > 0 ? Json(kReadAsUtcNote) : Json(nullptr);
  // The full count, while the titles are capped: 14 skipped series give 14 here and ten titles.
  out["skippedSeries"] = notes.skipped_series.size();
  out["skippedTitles"] = shown_names(notes.skipped_series);
  out["note"] = notes.skipped_series.empty() ? Json(nullptr) : Json(kSkippedSeriesNote);
}

}  // namespace mirevast::calendar
