#pragma once
// The zones a document's times are read in. A TZID is first the document's own: a VTIMEZONE of
// that name defines it there (RFC 5545), even where the zone database knows a zone of the same
// name ("EST" written for New York with its summer time, where the database's EST has none).
// Only a TZID the document does not define is looked up: an IANA name, a Windows name, a name
// that ends in an IANA name after a path. A path name ("/freeassociation.sourceforge.net/
// Europe/Berlin") is the database's zone even where the document defines it, as its writer took
// the definition from there. A name nobody knows reads its times as UTC; a time without zone is
// read in the machine's own.

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/zone_time.hpp"
#include "domains/calendar/file_zones.hpp"
#include "domains/calendar/ics_components.hpp"
#include "domains/calendar/ics_duration.hpp"
#include "domains/calendar/ics_times.hpp"
#include "domains/calendar/series_budget.hpp"
#include "platform/series_rules.hpp"

namespace mirevast::calendar {

// How the readings of one time are placed.
struct ReadingZone {
  enum class Kind { utc, named, file, machine, unknown };
  Kind kind = Kind::utc;
  std::string name;  // the database's name, or the unknown TZID as written
  const FileZone* file = nullptr;
};

class DocumentZones {
 public:
  DocumentZones(const std::vector<ZoneText>& zones, const platform::SeriesRules& rules,
                SeriesBudget& budget);

  // The error (German) is a missing recurrence engine for a zone only the document defines.
  std::expected<ReadingZone, std::string> of(const IcsTime& time);

 private:
  std::expected<ReadingZone, std::string> resolve(const std::string& name);
  std::expected<std::optional<ReadingZone>, std::string> defined(const std::string& name);

  const platform::SeriesRules& rules_;
  SeriesBudget& budget_;
  std::unordered_map<std::string, const ZoneText*> texts_;
  std::unordered_map<std::string, ReadingZone> resolved_;
  std::vector<std::unique_ptr<FileZone>> built_;
};

// The instant of a reading in the zone (UTC for a date or an unknown zone).
std::optional<std::chrono::sys_seconds> place(const ReadingZone& zone,
                                              const base::LocalDateTime& reading);

// The end of a length from `start`: its days on the zone's wall clock, then its exact part.
std::optional<std::chrono::sys_seconds> after_length(const ReadingZone& zone,
                                                     std::chrono::sys_seconds start,
                                                     const IcsDuration& length);

}  // namespace mirevast::calendar
