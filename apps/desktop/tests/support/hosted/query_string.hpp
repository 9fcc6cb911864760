#pragma once
// The query of a request target as ordered name/value pairs, percent-decoded the way form
// data is ("+" is a blank, as the real service reads it). Read from the raw target rather than
// the server's parsed map, which loses the order of the pairs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::testing::hosted {

struct QueryParam {
  std::string name;
  std::string value;
};

std::vector<QueryParam> parse_query(std::string_view target);

// A decimal number of 0 or more with nothing around it.
std::optional<std::int64_t> whole_number(std::string_view text);

// The items of a comma-separated list, trimmed, empty ones left out.
std::vector<std::string> comma_list(std::string_view text);

}  // namespace mirevast::testing::hosted
