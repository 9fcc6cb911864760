/*
 * Decides whether a field names exactly one mailbox. The whole field is screened first; the
 * trimmed text is then taken as a bare address or, when it ends in ">", split into a name and the
 * address between the angle brackets. Both forms must pass is_address.
 */
#include "base/mailbox.hpp"

#include <algorithm>

#include "base/echoed_value.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"

namespace mirevast::base {

namespace {

// "local@domain": one "@", text on both sides, no blank, no list separator, no angle bracket.
bool is_address(std::string_view address) {
  const std::size_t at = address.find('@');
  if (at == std::string_view::npos || at == 0 || at + 1 == address.size() ||
      address.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  return !contains_white_space(address) &&
         address.find_first_of(",;<>\"()[]\\") == std::string_view::npos;
}

}  // namespace

bool is_single_mailbox(std::string_view field) {
  // Checked before trimming, so a control character at either end refuses the field instead of
  // being cut off.
  if (field.empty() || utf8_length(field) > kLongestMailbox || !is_valid_utf8(field) ||
      has_control_characters(field) || field.find_first_of(",;") != std::string_view::npos) {
    return false;
  }
  const std::string_view trimmed = trim_white_space(field);
  if (!trimmed.ends_with('>')) {
    return is_address(trimmed);
  }
  const std::size_t open = trimmed.find('<');
  if (open == std::string_view::npos || trimmed.find('<', open + 1) != std::string_view::npos ||
      std::count(trimmed.begin(), trimmed.end(), '>') != 1) {
    return false;
  }
  const std::string_view name = trimmed.substr(0, open);
  // The 2 leaves out both brackets: "Ann <a@b>" has 9 characters and `open` at 4, so 3 are taken
  // from 5 on, giving a@b.
  return name.find('@') == std::string_view::npos &&
         is_address(trimmed.substr(open + 1, trimmed.size() - open - 2));
}

}  // namespace mirevast::base
