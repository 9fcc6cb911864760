/*
 * Treats a title as a placeholder when, once trimmed, it equals one of two fixed texts, case
 * included, or has no word character.
 */
#include "intelligence/placeholder_title.hpp"

#include "unicode_space.hpp"
#include "word_character.hpp"

namespace mirevast::intelligence {

bool is_placeholder_title(std::string_view title) {
  const std::string_view trimmed = text::trim_white_space(title);
  return trimmed == "Untitled" || trimmed == "Neue Unterhaltung" ||
         !text::has_word_character(trimmed);
}

}  // namespace mirevast::intelligence
