#pragma once
// The request headers that shape a table answer: "Prefer" (return=, count=exact,
// resolution=merge-duplicates or ignore-duplicates, several joined by commas or in several
// headers) and "Range"
// ("first-last" or "first-", with or without the "items=" unit).

#include <httplib.h>

#include <cstdint>
#include <optional>

namespace mirevast::testing::hosted {

struct Preferences {
  bool return_representation = false;
  bool count_exact = false;
  bool merge_duplicates = false;
  bool ignore_duplicates = false;
};

struct RowRange {
  std::int64_t first = 0;
  std::optional<std::int64_t> last;  // nothing: to the end
};

Preferences read_preferences(const httplib::Request& request);

// Nothing when the header is missing or not a range of rows, which the service then ignores.
std::optional<RowRange> read_range(const httplib::Request& request);

}  // namespace mirevast::testing::hosted
