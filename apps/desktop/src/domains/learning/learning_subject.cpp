/*
 * Builds the slug in one pass over whole characters. A separator is added only after a word
 * character, so leading ones vanish and at most one trails: " Bevorzugte  Anrede!" becomes
 * "bevorzugte-anrede". A label without letters or digits leaves just "prefix:".
 */
#include "domains/learning/learning_subject.hpp"

#include "base/unicode_case.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"

namespace mirevast::learning {

std::string learning_subject_key(std::string_view prefix, std::string_view label) {
  const std::string lowered = base::to_lower(label);
  const std::string_view text = lowered;
  std::string slug;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t next = base::next_char_boundary(text, at);
    if (base::word_character_at(text, at)) {
      slug.append(text.substr(at, next - at));
    } else if (!slug.empty() && !slug.ends_with('-')) {
      slug.push_back('-');
    }
    at = next;
  }
  if (slug.ends_with('-')) {
    slug.pop_back();
  }
  return std::string(prefix) + ":" + slug;
}

}  // namespace mirevast::learning
