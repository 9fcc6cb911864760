// The recurrence engine's module: libical, opened at the first series a calendar holds.
#include "platform/linux/engine_entries.hpp"
#include "platform/linux/libical_series_rules.hpp"

std::optional<mirevast::platform::SeriesRule> mirevast_series_rules(
    std::string_view rule, const mirevast::base::LocalDateTime& first, bool date_only) {
  return mirevast::platform::libical_series_rule(rule, first, date_only);
}
