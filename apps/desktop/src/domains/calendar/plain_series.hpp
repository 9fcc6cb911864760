#pragma once
// Series whose rule only repeats days or weeks: FREQ=DAILY or FREQ=WEEKLY with INTERVAL, COUNT
// or UNTIL, plain weekdays (BYDAY without a number) and WKST, the rules most calendars hold.
// They are stepped here by date arithmetic on the clock readings of the first occurrence,
// reading for reading as the recurrence engine steps them, which is far slower at it and reads
// every other rule. A rule written any other way (another part, a name in lower case, a part
// given twice) is left to the engine as it stands.

#include <optional>
#include <string_view>

#include "base/zone_time.hpp"
#include "platform/series_rules.hpp"

namespace mirevast::calendar {

// None where the rule is not a plain one.
std::optional<platform::SeriesRule> plain_series_rule(std::string_view rule,
                                                      const base::LocalDateTime& first,
                                                      bool date_only);

}  // namespace mirevast::calendar
