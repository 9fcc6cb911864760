/*
 * Trims before measuring, so blanks at the ends do not use up the 80 characters; a longer title is
 * cut, not refused.
 */
#include "assistant/chat/conversations/user_title.hpp"

#include "base/unicode_space.hpp"
#include "base/utf8.hpp"

namespace mirevast::chat {

std::expected<std::string, ChatError> user_title(std::string_view typed) {
  const std::string_view trimmed = base::trim_white_space(typed);
  if (trimmed.empty()) {
    return std::unexpected(ChatError{ChatError::Kind::blank_title, {}});
  }
  return std::string(base::utf8_prefix(trimmed, kLongestUserTitle));
}

}  // namespace mirevast::chat
