#pragma once
// A title the user types for a conversation: without blanks at the ends, at most 80
// characters (not bytes, so umlauts do not shorten it), and never empty.

#include <expected>
#include <string>
#include <string_view>

#include "assistant/chat/chat_error.hpp"

namespace mirevast::chat {

inline constexpr std::size_t kLongestUserTitle = 80;

// blank_title when nothing but white space was typed.
std::expected<std::string, ChatError> user_title(std::string_view typed);

}  // namespace mirevast::chat
