/*
 * Accepts exactly 36 characters: dashes at indexes 8, 13, 18 and 23, hexadecimal digits of either
 * letter case at the rest.
 */
#include "base/uuid.hpp"

#include <cctype>

namespace mirevast::base {

bool is_uuid(std::string_view text) {
  if (text.size() != 36) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : std::isxdigit(static_cast<unsigned char>(text[i])) == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace mirevast::base
