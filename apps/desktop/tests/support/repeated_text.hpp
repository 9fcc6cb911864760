#pragma once
// Long test texts built from a repeated piece (a character of several bytes, an escape).

#include <cstddef>
#include <string>
#include <string_view>

namespace mirevast::testing {

inline std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) {
    out += piece;
  }
  return out;
}

}  // namespace mirevast::testing
