#pragma once
// The small cuts that every memory recogniser makes on a message (trims: base/unicode_space.hpp):
// skipping ":" and "," runs, dropping closing marks and matching an opening phrase up to a word
// boundary. All results are slices of the given text.

#include <cstddef>
#include <optional>
#include <string_view>

namespace mirevast::memory {

// Every ':' and ',' at the start goes.
std::string_view skip_separator_run(std::string_view text);

// The separator run and the blanks after it go.
std::string_view after_separators(std::string_view text);

// Every one of `marks` at the end goes.
std::string_view strip_trailing(std::string_view text, std::string_view marks);

// Every '.', '!' and '?' at the end goes.
std::string_view strip_closing_marks(std::string_view text);

// Whether byte `pos` is the end of the text or the start of a character that is no letter or
// digit.
bool word_boundary_at(std::string_view text, std::size_t pos);

// The text after a lower-case phrase that it begins with under Unicode lower-casing and that
// ends at a word boundary; none otherwise.
std::optional<std::string_view> after_phrase(std::string_view text, std::string_view phrase);

// Whether the text begins with the lower-case phrase when only A to Z are folded.
bool ascii_starts_with(std::string_view text, std::string_view phrase);

// `after_phrase` with only A to Z folded.
std::optional<std::string_view> after_ascii_phrase(std::string_view text, std::string_view phrase);

}  // namespace mirevast::memory
