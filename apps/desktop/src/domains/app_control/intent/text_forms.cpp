#include "domains/app_control/intent/text_forms.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"

namespace mirevast::app_control {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kQuotePairs = {{
    {"\"", "\""},
    {"'", "'"},
    {"\u201E", "\u201C"},
    {"\u00BB", "\u00AB"},
    {"\u201A", "\u2018"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kUmlauts = {{
    {"ä", "ae"},
    {"ö", "oe"},
    {"ü", "ue"},
    {"ß", "ss"},
}};

char ascii_folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool matches_at(std::string_view text, std::size_t pos, std::string_view needle, bool fold) {
  if (pos + needle.size() > text.size()) {
    return false;
  }
  for (std::size_t i = 0; i < needle.size(); ++i) {
    const char a = text[pos + i];
    const char b = needle[i];
    if (fold ? ascii_folded(a) != ascii_folded(b) : a != b) {
      return false;
    }
  }
  return true;
}

bool is_ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// An apostrophe inside a word ("geht's", "don't") is part of it, not a quotation.
bool is_inner_apostrophe(std::string_view text, std::size_t pos, std::string_view character) {
  return character == "'" && base::word_character_before(text, pos) &&
         base::word_character_at(text, pos + 1);
}

}  // namespace

std::string mask_quoted(std::string_view text) {
  std::string masked;
  masked.reserve(text.size());
  bool quoting = false;
  std::string_view closing;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t next = base::next_char_boundary(text, pos);
    const std::string_view character = text.substr(pos, next - pos);
    if (quoting) {
      masked.push_back(' ');
      quoting = character != closing;
    } else if (const auto* pair = std::ranges::find_if(
                   kQuotePairs, [&](const auto& p) { return p.first == character; });
               pair != kQuotePairs.end() && !is_inner_apostrophe(text, pos, character)) {
      masked.push_back(' ');
      quoting = true;
      closing = pair->second;
    } else {
      masked.append(character);
    }
    pos = next;
  }
  return masked;
}

std::string mask_path_words(std::string_view text) {
  std::string masked;
  masked.reserve(text.size());
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view piece = text.substr(start, end - start);
    const bool path_like = piece.find_first_of("\\/") != std::string_view::npos ||
                           looks_like_file_name(strip_trailing_chars(piece, ",.!?"));
    masked.append(path_like ? std::string_view("·") : piece);
    if (end == text.size()) {
      return masked;
    }
    masked.push_back(' ');
    start = end + 1;
  }
}

std::string expand_umlauts(std::string_view text) {
  std::string expanded;
  expanded.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto* umlaut = std::ranges::find_if(
        kUmlauts, [&](const auto& pair) { return matches_at(text, pos, pair.first, false); });
    if (umlaut != kUmlauts.end()) {
      expanded.append(umlaut->second);
      pos += umlaut->first.size();
    } else {
      expanded.push_back(text[pos++]);
    }
  }
  return expanded;
}

bool has_word(std::string_view text, std::string_view word) {
  for (const std::string_view run : base::word_pieces(text)) {
    if (run == word) {
      return true;
    }
  }
  return false;
}

bool contains(std::string_view text, std::string_view needle) {
  return text.find(needle) != std::string_view::npos;
}

std::optional<std::size_t> find_ignore_case(std::string_view text, std::string_view needle) {
  if (needle.empty() || needle.size() > text.size()) {
    return std::nullopt;
  }
  for (std::size_t pos = 0; pos + needle.size() <= text.size(); ++pos) {
    if (matches_at(text, pos, needle, true)) {
      return pos;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> find_whole_words(std::string_view text, std::string_view needle,
                                            bool ignore_case) {
  if (needle.empty()) {
    return std::nullopt;
  }
  for (std::size_t pos = 0; pos + needle.size() <= text.size(); ++pos) {
    if (matches_at(text, pos, needle, ignore_case) && base::is_char_boundary(text, pos) &&
        !base::word_character_before(text, pos) &&
        !base::word_character_at(text, pos + needle.size())) {
      return pos;
    }
  }
  return std::nullopt;
}

bool looks_like_file_name(std::string_view word) {
  const std::size_t dot = word.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= word.size()) {
    return false;
  }
  const std::string_view extension = word.substr(dot + 1);
  return extension.size() <= 5 && std::ranges::all_of(extension, is_ascii_alnum) &&
         std::ranges::any_of(extension, is_ascii_letter);
}

std::vector<std::string_view> whitespace_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t next = base::next_char_boundary(text, pos);
    if (base::contains_white_space(text.substr(pos, next - pos))) {
      if (pos > start) {
        words.push_back(text.substr(start, pos - start));
      }
      start = next;
    }
    pos = next;
  }
  if (start < text.size()) {
    words.push_back(text.substr(start));
  }
  return words;
}

std::string_view strip_trailing_chars(std::string_view text, std::string_view set) {
  const std::size_t end = text.find_last_not_of(set);
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view strip_chars(std::string_view text, std::string_view set) {
  const std::size_t start = text.find_first_not_of(set);
  return start == std::string_view::npos ? std::string_view()
                                         : strip_trailing_chars(text.substr(start), set);
}

}  // namespace mirevast::app_control
