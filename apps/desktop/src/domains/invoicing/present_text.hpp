#pragma once
// When a text of an invoice counts as given: a text is blank when nothing is left of it after
// removing Unicode white space at both ends, and an optional one is present when it is set and
// not blank. Documents and checks use the same rule, so a field the check passes is printed.

#include <optional>
#include <string>
#include <string_view>

#include "base/unicode_space.hpp"

namespace mirevast::invoicing {

inline bool is_blank(std::string_view text) {
  return base::trim_white_space(text).empty();
}

inline bool is_present(const std::optional<std::string>& text) {
  return text && !is_blank(*text);
}

}  // namespace mirevast::invoicing
