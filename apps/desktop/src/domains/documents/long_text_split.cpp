#include "domains/documents/long_text_split.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

#include "base/unicode_space.hpp"
#include "base/utf8.hpp"

namespace mirevast::documents {

namespace {

// The text is walked forward once per sentence (twice for a sentence over the limit), never
// indexed: a text of one long line, tens of megabytes without a line break, would otherwise
// cost twelve bytes for each of its characters.

// A run of the text: its bytes [begin, end) and how many characters they hold.
struct Run {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t chars = 0;
};

bool is_space(UChar32 c) {
  return c >= 0 && u_isUWhiteSpace(c);
}

bool ends_sentence(UChar32 c) {
  return c == '.' || c == '!' || c == '?' || c == '\n';
}

// The character at `at`, moving `at` past it; a broken sequence reads as one negative value.
UChar32 take_char(std::string_view text, std::size_t& at) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  auto i = static_cast<std::int32_t>(at);
  UChar32 c = 0;
  U8_NEXT(bytes, i, static_cast<std::int32_t>(text.size()), c);
  at = static_cast<std::size_t>(i);
  return c;
}

UChar32 char_at(std::string_view text, std::size_t at) {
  return take_char(text, at);
}

// The byte `chars` characters after `at`.
std::size_t after_chars(std::string_view text, std::size_t at, std::size_t chars) {
  for (; chars > 0 && at < text.size(); --chars) {
    take_char(text, at);
  }
  return at;
}

// The sentence that begins at `at`. It ends after its mark when white space or the end
// follows; the blanks after it still belong to it, a line feed begins the next one.
Run next_sentence(std::string_view text, std::size_t at) {
  Run sentence{at, at, 0};
  while (sentence.end < text.size()) {
    const UChar32 c = take_char(text, sentence.end);
    ++sentence.chars;
    if (!ends_sentence(c) ||
        (sentence.end < text.size() && !is_space(char_at(text, sentence.end)))) {
      continue;
    }
    while (sentence.end < text.size()) {
      std::size_t next = sentence.end;
      const UChar32 blank = take_char(text, next);
      if (blank == '\n' || !is_space(blank)) {
        break;
      }
      sentence.end = next;
      ++sentence.chars;
    }
    break;
  }
  return sentence;
}

// The word that begins at `at` within the sentence: it ends after a white-space character,
// which it keeps.
Run next_word(std::string_view text, std::size_t at, std::size_t sentence_end) {
  Run word{at, at, 0};
  while (word.end < sentence_end) {
    const UChar32 c = take_char(text, word.end);
    ++word.chars;
    if (is_space(c)) {
      break;
    }
  }
  return word;
}

// Units go together into pieces while they fit; a finished piece is trimmed and kept unless
// nothing is left of it.
class Pieces {
 public:
  explicit Pieces(std::string_view text) : text_(text) {}

  void add(Run unit) {
    if (piece_.chars > 0 && piece_.chars + unit.chars <= kPassageLimit) {
      piece_.end = unit.end;
      piece_.chars += unit.chars;
      return;
    }
    close();
    piece_ = unit;
  }

  std::vector<std::string_view> finish() {
    close();
    return std::move(out_);
  }

 private:
  void close() {
    const std::string_view trimmed =
        base::trim_white_space(text_.substr(piece_.begin, piece_.end - piece_.begin));
    if (!trimmed.empty()) {
      out_.push_back(trimmed);
    }
    piece_ = {};
  }

  std::string_view text_;
  Run piece_;
  std::vector<std::string_view> out_;
};

// A sentence over the limit is gathered word by word; a word over the limit is sliced.
void add_long_sentence(std::string_view text, Run sentence, Pieces& pieces) {
  Run unit{sentence.begin, sentence.begin, 0};
  for (std::size_t at = sentence.begin; at < sentence.end;) {
    const Run word = next_word(text, at, sentence.end);
    at = word.end;
    if (word.chars > kPassageLimit) {
      if (unit.chars > 0) {
        pieces.add(unit);
      }
      Run rest = word;
      while (rest.chars > kPassageLimit) {
        const std::size_t cut = after_chars(text, rest.begin, kPassageLimit);
        pieces.add({rest.begin, cut, kPassageLimit});
        rest = {cut, rest.end, rest.chars - kPassageLimit};
      }
      unit = rest;
    } else if (unit.chars + word.chars > kPassageLimit) {
      pieces.add(unit);
      unit = word;
    } else {
      unit.end = word.end;
      unit.chars += word.chars;
    }
  }
  if (unit.chars > 0) {
    pieces.add(unit);
  }
}

}  // namespace

std::vector<std::string_view> split_long_text(std::string_view text) {
  if (base::utf8_length(text) <= kPassageLimit) {
    return {text};
  }
  Pieces pieces(text);
  for (std::size_t at = 0; at < text.size();) {
    const Run sentence = next_sentence(text, at);
    at = sentence.end;
    if (sentence.chars <= kPassageLimit) {
      pieces.add(sentence);
    } else {
      add_long_sentence(text, sentence, pieces);
    }
  }
  return pieces.finish();
}

}  // namespace mirevast::documents
