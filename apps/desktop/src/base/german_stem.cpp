/*
 * Reduces German words to the forms by which they can be compared. One UTF-8 walk hands each
 * character to a mapping, which either strips its marks or spells out umlauts and ß; the spelling
 * key then folds vowel pairs in the stripped text. Stemming runs apart from this, through a
 * Snowball stemmer held per thread, and gives the word back unchanged when it cannot stem.
 */
#include "base/german_stem.hpp"

#include <libstemmer.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>

namespace mirevast::base {

namespace {

struct StemmerDeleter {
  void operator()(sb_stemmer* stemmer) const { sb_stemmer_delete(stemmer); }
};

// A stemmer keeps its work area between calls, so each thread has its own.
sb_stemmer* thread_stemmer() {
  // Created on a thread's first call and freed when that thread ends; null if the library cannot
  // create it, which the caller checks.
  thread_local const std::unique_ptr<sb_stemmer, StemmerDeleter> stemmer(
      sb_stemmer_new("german", "UTF_8"));
  return stemmer.get();
}

// Each character of the word through `map`, which appends what stands for it.
template <typename Map>
std::string mapped_characters(std::string_view word, Map map) {
  std::string out;
  out.reserve(word.size() + 4);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(word.data());
  const auto length = static_cast<std::int32_t>(word.size());
  for (std::int32_t i = 0; i < length;) {
    const std::int32_t start = i;
    UChar32 c = 0;
    // Moves `i` past the character, or past the ill-formed bytes with `c` negative, so the loop
    // always advances.
    U8_NEXT(bytes, i, length, c);
    const std::string_view piece =
        word.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
    if (c < 0) {
      out.append(piece);  // not UTF-8: kept as it is
      continue;
    }
    map(c, piece, out);
  }
  return out;
}

// The letter without its marks, as canonical decomposition gives it; the letter itself when it
// has none.
void append_bare(UChar32 c, std::string_view bytes, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  // ß has no canonical decomposition, so the code below would leave it as it is.
  if (c == U'ß') {
    out += "ss";
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString decomposed;
  if (U_FAILURE(status) || !nfd->getDecomposition(c, decomposed)) {
    out.append(bytes);
    return;
  }
  icu::UnicodeString bare;
  for (std::int32_t i = 0; i < decomposed.length();) {
    const UChar32 part = decomposed.char32At(i);
    i += U16_LENGTH(part);
    // "ö" decomposes to "o" and a combining diaeresis; only the "o" is kept.
    if (u_charType(part) != U_NON_SPACING_MARK) {
      bare.append(part);
    }
  }
  bare.toUTF8String(out);
}

}  // namespace

std::string without_diacritics(std::string_view word) {
  return mapped_characters(word, append_bare);
}

std::string spelling_key(std::string_view word) {
  const std::string bare = without_diacritics(word);
  std::string key;
  key.reserve(bare.size());
  for (std::size_t i = 0; i < bare.size(); ++i) {
    key += bare[i];
    const char c = bare[i];
    // The fold is blind to meaning: "neue" gives "neu" and "bauen" gives "baun". Keys are
    // therefore only to be compared with other keys, not shown or stemmed.
    if ((c == 'a' || c == 'o' || c == 'u') && i + 1 < bare.size() && bare[i + 1] == 'e') {
      ++i;  // ae, oe, ue as the umlaut's letter
    }
  }
  return key;
}

std::string umlauts_spelt_out(std::string_view word) {
  return mapped_characters(word, [](UChar32 c, std::string_view bytes, std::string& out) {
    switch (c) {
      case U'ä':
        out += "ae";
        break;
      case U'ö':
        out += "oe";
        break;
      case U'ü':
        out += "ue";
        break;
      case U'ß':
        out += "ss";
        break;
      // Other accented letters, and capital umlauts, pass through unchanged.
      default:
        out.append(bytes);
    }
  });
}

std::string german_stem(std::string_view word) {
  sb_stemmer* stemmer = thread_stemmer();
  if (stemmer == nullptr || word.empty() || word.size() > 1024) {
    return std::string(word);
  }
  const sb_symbol* stem = sb_stemmer_stem(stemmer, reinterpret_cast<const sb_symbol*>(word.data()),
                                          static_cast<int>(word.size()));
  if (stem == nullptr) {
    return std::string(word);
  }
  // The stem lies in the stemmer's own buffer, which its next call overwrites, so it is copied
  // here.
  return std::string(reinterpret_cast<const char*>(stem),
                     static_cast<std::size_t>(sb_stemmer_length(stemmer)));
}

}  // namespace mirevast::base
