/*
 * Trims the title, compares it with two fixed defaults and otherwise looks for a word character,
 * so "..." counts as a placeholder too.
 */
#include "assistant/chat/conversations/placeholder_title.hpp"

#include "base/unicode_space.hpp"
#include "base/word_character.hpp"

namespace mirevast::chat {

bool is_placeholder_title(std::string_view title) {
  const std::string_view trimmed = base::trim_white_space(title);
  return trimmed == "Untitled" || trimmed == "Neue Unterhaltung" ||
         !base::has_word_character(trimmed);
}

}  // namespace mirevast::chat
