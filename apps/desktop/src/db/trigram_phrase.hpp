#pragma once
// A text as one phrase of a full-text index of trigrams (the leads', the words' of passages and
// of memories): inside double quotes, with its own doubled, so that the index finds the rows
// that hold the text anywhere, its trigrams one after the other.

#include <cstddef>
#include <string>
#include <string_view>

namespace mirevast::db {

// A shorter text has no trigram, so the index cannot narrow it.
inline constexpr std::size_t kLeastTrigramText = 3;

std::string trigram_phrase(std::string_view text);

}  // namespace mirevast::db
