#pragma once
// The words by which a request names a memory. A request word meets a memory word when the
// memory word starts with the request word's match key, so that inflected German forms and
// umlaut spellings still meet ("Adressen" meets "Adressbuch", "München" meets "Munchen").

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirevast::memory {

using WordSet = std::set<std::string>;

// The lower-cased pieces of four characters or more between non-alphanumeric characters.
WordSet word_set(std::string_view text);

// The word set without function words, negations and field labels ("Adresse", "Nummer"). A
// field label stays when the other words are all adjectives, so that "meine alte Adresse"
// keeps "adresse" next to "alte"; on its own it names no content and goes.
WordSet significant_words(std::string_view text);

// Byte ranges of exact occurrences of the needle that no letter or digit touches.
std::vector<std::pair<std::size_t, std::size_t>> whole_word_matches(std::string_view text,
                                                                    std::string_view needle);

// 'Ä', 'Ö', 'Ü', 'ä', 'ö', 'ü' become 'A', 'O', 'U', 'a', 'o', 'u'; 'ß' stays.
std::string fold_umlauts(std::string_view text);

// The match key of a lower-case word: umlauts folded, up to two inflection endings removed.
std::string normalize_for_match(std::string_view word);

// Whether the word's match key starts a word of the lower-case text.
bool contains_word_stem(std::string_view text, std::string_view word);

// The match keys of a word set, made once for matching it against many texts.
class WordStems {
 public:
  explicit WordStems(const WordSet& words);

  // Whether every key starts a word of the text; false for an empty set, so that a request
  // naming nothing matches nothing.
  bool all_in(std::string_view text) const;

  const std::vector<std::string>& keys() const { return keys_; }

 private:
  std::vector<std::string> keys_;
};

// WordStems of the words, for a single text.
bool mentions_all_words(std::string_view text, const WordSet& words);

}  // namespace mirevast::memory
