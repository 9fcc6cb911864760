#pragma once
// Series rules read and stepped by libical: the recurrence engine of its module.

#include "platform/series_rules.hpp"

namespace mirevast::platform {

std::optional<SeriesRule> libical_series_rule(std::string_view rule,
                                              const base::LocalDateTime& first, bool date_only);

}  // namespace mirevast::platform
