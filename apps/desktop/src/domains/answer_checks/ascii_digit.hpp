#pragma once
// The digits 0 to 9 alone: the number checks read Western digits only, whatever the text's
// script or locale.

namespace mirevast::answer_checks {

inline bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace mirevast::answer_checks
