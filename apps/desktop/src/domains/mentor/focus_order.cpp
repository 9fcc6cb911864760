#include "domains/mentor/focus_order.hpp"

#include <limits>
#include <optional>
#include <string_view>

namespace mirevast::mentor {

namespace {

// The value of an optional sign and one or more ASCII digits, or none when anything else
// stands in the text or the value leaves the signed 64-bit range.
std::optional<std::int64_t> decimal_value(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    const int digit = c - '0';
    // Built towards its sign, so that the smallest value, which has no positive twin, fits.
    if (negative ? value < (kMin + digit) / 10 : value > (kMax - digit) / 10) {
      return std::nullopt;
    }
    value = negative ? value * 10 - digit : value * 10 + digit;
  }
  return value;
}

}  // namespace

IdSortKey id_sort_key(const SubjectId& id) {
  if (const auto* number = std::get_if<std::int64_t>(&id)) {
    return *number;
  }
  const std::string& text = std::get<std::string>(id);
  if (const auto value = decimal_value(text)) {
    return *value;
  }
  return text;
}

std::weak_ordering compare_focus_items(const FocusRanking& a, const FocusRanking& b) {
  if (a.primary_weight != b.primary_weight) {
    return b.primary_weight <=> a.primary_weight;
  }
  if (a.secondary_weight != b.secondary_weight) {
    return b.secondary_weight <=> a.secondary_weight;
  }
  return id_sort_key(a.subject_id) <=> id_sort_key(b.subject_id);
}

}  // namespace mirevast::mentor
