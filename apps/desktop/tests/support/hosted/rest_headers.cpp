/*
 * Reads the two request headers into plain structs, passing over what it does not recognise.
 */
#include "support/hosted/rest_headers.hpp"

#include <string>
#include <string_view>

#include "support/hosted/query_string.hpp"

namespace mirevast::testing::hosted {

Preferences read_preferences(const httplib::Request& request) {
  Preferences preferences;
  // Each header of the name is read, and a flag once set stays set. Tokens must match exactly,
  // including case.
  const auto [first, last] = request.headers.equal_range("Prefer");
  for (auto header = first; header != last; ++header) {
    for (const auto& token : comma_list(header->second)) {
      preferences.return_representation |= token == "return=representation";
      preferences.count_exact |= token == "count=exact";
      preferences.merge_duplicates |= token == "resolution=merge-duplicates";
      preferences.ignore_duplicates |= token == "resolution=ignore-duplicates";
    }
  }
  return preferences;
}

std::optional<RowRange> read_range(const httplib::Request& request) {
  // Kept in a named string because the view below points into it.
  const std::string header = request.get_header_value("Range");
  std::string_view text = header;
  if (text.starts_with("items=")) {
    text.remove_prefix(6);
  }
  const auto dash = text.find('-');
  if (dash == std::string_view::npos) {
    return std::nullopt;
  }
  // "-5" has no first row and is refused here.
  const auto first = whole_number(text.substr(0, dash));
  if (!first) {
    return std::nullopt;
  }
  if (dash + 1 == text.size()) {
    return RowRange{*first, std::nullopt};
  }
  const auto last = whole_number(text.substr(dash + 1));
  // "5-5" is accepted, "9-5" is not; several ranges such as "0-9,20-29" fail too, as "9,20-29" is
  // no whole number.
  if (!last || *last < *first) {
    return std::nullopt;
  }
  return RowRange{*first, *last};
}

}  // namespace mirevast::testing::hosted
