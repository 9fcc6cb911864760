/*
 * Compares the subject's significant words with each memory and sorts the result into none, one or
 * several.
 */
#include "domains/memory/forget/memory_forget_match.hpp"

#include "domains/memory/memory_words.hpp"

namespace mirevast::memory {

ForgetMatch match_forget_subject(const std::vector<MemoryText>& memories,
                                 std::string_view subject) {
  const WordMatcher significant(significant_words(subject));
  // Pointers into the caller's list; the results below copy what they need, so none of these
  // pointers leaves the function.
  std::vector<const MemoryText*> named;
  for (const auto& memory : memories) {
    if (significant.all_in(memory.content)) {
      named.push_back(&memory);
    }
  }
  if (named.empty()) {
    return NoMatch{};
  }
  if (named.size() == 1) {
    return ForgetNamesOne{*named.front()};
  }
  Ambiguous ambiguous;
  for (const auto* memory : named) {
    ambiguous.contents.push_back(memory->content);
  }
  return ambiguous;
}

}  // namespace mirevast::memory
