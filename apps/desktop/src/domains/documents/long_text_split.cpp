#include "domains/documents/long_text_split.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

#include "base/unicode_space.hpp"
#include "base/utf8.hpp"

namespace mirevast::documents {

namespace {

// The characters of a text with the byte where each begins (and one more for the end), so
// that cuts are counted in characters and taken as byte ranges.
struct CharIndex {
  std::vector<UChar32> points;
  std::vector<std::size_t> starts;
};

CharIndex index_chars(std::string_view text) {
  CharIndex index;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t i = 0; i < length;) {
    index.starts.push_back(static_cast<std::size_t>(i));
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    index.points.push_back(c);
  }
  index.starts.push_back(text.size());
  return index;
}

bool is_space(UChar32 c) {
  return c >= 0 && u_isUWhiteSpace(c);
}

bool ends_sentence(UChar32 c) {
  return c == '.' || c == '!' || c == '?' || c == '\n';
}

// Characters [begin, end) of the indexed text.
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - begin; }
};

// A sentence ends after its mark when white space or the end follows; the blanks after it
// still belong to it, a line feed begins the next one.
std::vector<Span> sentences(const CharIndex& chars) {
  const std::size_t n = chars.points.size();
  std::vector<Span> out;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < n;) {
    const UChar32 c = chars.points[i++];
    if (!ends_sentence(c) || (i < n && !is_space(chars.points[i]))) {
      continue;
    }
    while (i < n && chars.points[i] != '\n' && is_space(chars.points[i])) {
      ++i;
    }
    out.push_back({begin, i});
    begin = i;
  }
  if (begin < n) {
    out.push_back({begin, n});
  }
  return out;
}

// Each word ends after a white-space character, which it keeps.
std::vector<Span> words(const CharIndex& chars, Span sentence) {
  std::vector<Span> out;
  std::size_t begin = sentence.begin;
  for (std::size_t i = sentence.begin; i < sentence.end; ++i) {
    if (is_space(chars.points[i])) {
      out.push_back({begin, i + 1});
      begin = i + 1;
    }
  }
  if (begin < sentence.end) {
    out.push_back({begin, sentence.end});
  }
  return out;
}

// A sentence over the limit is gathered word by word; a word over the limit is sliced.
void add_units(const CharIndex& chars, Span sentence, std::vector<Span>& units) {
  if (sentence.size() <= kPassageLimit) {
    units.push_back(sentence);
    return;
  }
  Span unit{sentence.begin, sentence.begin};
  for (const Span word : words(chars, sentence)) {
    if (word.size() > kPassageLimit) {
      if (unit.size() > 0) {
        units.push_back(unit);
      }
      std::size_t at = word.begin;
      for (; word.end - at > kPassageLimit; at += kPassageLimit) {
        units.push_back({at, at + kPassageLimit});
      }
      unit = {at, word.end};
    } else if (unit.size() + word.size() > kPassageLimit) {
      units.push_back(unit);
      unit = word;
    } else {
      unit.end = word.end;
    }
  }
  if (unit.size() > 0) {
    units.push_back(unit);
  }
}

}  // namespace

std::vector<std::string_view> split_long_text(std::string_view text) {
  if (base::utf8_length(text) <= kPassageLimit) {
    return {text};
  }
  const CharIndex chars = index_chars(text);
  std::vector<Span> units;
  for (const Span sentence : sentences(chars)) {
    add_units(chars, sentence, units);
  }

  std::vector<Span> pieces;
  for (const Span unit : units) {
    if (!pieces.empty() && pieces.back().size() + unit.size() <= kPassageLimit) {
      pieces.back().end = unit.end;
    } else {
      pieces.push_back(unit);
    }
  }

  std::vector<std::string_view> out;
  for (const Span piece : pieces) {
    const std::size_t from = chars.starts[piece.begin];
    const std::string_view trimmed =
        base::trim_white_space(text.substr(from, chars.starts[piece.end] - from));
    if (!trimmed.empty()) {
      out.push_back(trimmed);
    }
  }
  return out;
}

}  // namespace mirevast::documents
