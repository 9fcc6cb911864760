#include "base/german_stem.hpp"

#include <libstemmer.h>

#include <memory>

#include "base/utf8.hpp"

namespace mirevast::base {

namespace {

struct StemmerDeleter {
  void operator()(sb_stemmer* stemmer) const { sb_stemmer_delete(stemmer); }
};

// A stemmer keeps its work area between calls, so each thread has its own.
sb_stemmer* thread_stemmer() {
  thread_local const std::unique_ptr<sb_stemmer, StemmerDeleter> stemmer(
      sb_stemmer_new("german", "UTF_8"));
  return stemmer.get();
}

}  // namespace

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
  return std::string(reinterpret_cast<const char*>(stem),
                     static_cast<std::size_t>(sb_stemmer_length(stemmer)));
}

std::string reversed_characters(std::string_view text) {
  std::string reversed;
  reversed.reserve(text.size());
  std::size_t end = text.size();
  while (end > 0) {
    std::size_t start = end - 1;
    while (start > 0 && !is_char_boundary(text, start)) {
      --start;
    }
    reversed.append(text.substr(start, end - start));
    end = start;
  }
  return reversed;
}

}  // namespace mirevast::base
