#pragma once
// The text-level steps of the command parser: blanking quoted passages and path-like words so
// they never count as command words, word and substring tests, and the file-name test. All
// positions are byte offsets that fall on character boundaries.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::app_control {

// Each character of a quoted passage, its marks included, becomes one blank; an unclosed
// quotation blanks the rest. An apostrophe between letters ("geht's") opens nothing.
std::string mask_quoted(std::string_view text);

// Pieces between blanks that hold "/" or "\" or look like a file name become "·".
std::string mask_path_words(std::string_view text);

// "ä", "ö", "ü", "ß" as "ae", "oe", "ue", "ss".
std::string expand_umlauts(std::string_view text);

// Whether a maximal run of letters and digits equals the word byte for byte.
bool has_word(std::string_view text, std::string_view word);

bool contains(std::string_view text, std::string_view needle);

// The first position, ASCII letters compared regardless of case and every other byte exactly;
// none for an empty needle or one longer than the text.
std::optional<std::size_t> find_ignore_case(std::string_view text, std::string_view needle);

// Where the needle stands as whole word runs: no letter or digit right before or after it.
std::optional<std::size_t> find_whole_words(std::string_view text, std::string_view needle,
                                            bool ignore_case);

// A name with a short extension of ASCII letters and digits, at least one a letter.
bool looks_like_file_name(std::string_view word);

// The pieces between Unicode white space, empty ones skipped.
std::vector<std::string_view> whitespace_words(std::string_view text);

// The text without leading and trailing characters from the set (ASCII only).
std::string_view strip_chars(std::string_view text, std::string_view set);
std::string_view strip_trailing_chars(std::string_view text, std::string_view set);

}  // namespace mirevast::app_control
