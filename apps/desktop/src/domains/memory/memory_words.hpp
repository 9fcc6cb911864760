#pragma once
// The words by which a request or a question names a memory, met with a memory's words by the
// program's one German word rule (base/german_forms.hpp): a form, a spelling or a compound of a
// request word meets it ("Adressen" meets "Adresse" and "Adressbuch", "Strasse" meets "Straße",
// "Rechnung" meets "Stromrechnung"), another word alike but for an umlaut never ("zählen" is no
// "zahlen").

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/german_forms.hpp"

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

// The words of a request, each read once by the word rule, to be met with memories' texts: a
// memory holds a word where it holds it in a form, a spelling or a compound.
class WordMatcher {
 public:
  explicit WordMatcher(const WordSet& words);

  bool empty() const { return words_.empty(); }
  // For each word, the texts one of which a memory holding it holds (base::TypedWord::keys):
  // what the word index is asked.
  std::vector<std::vector<std::string>> keys() const;
  // How many of the words the text holds.
  std::size_t count_in(std::string_view text) const;
  // Whether the text holds every word; false for no words, so that a request naming nothing
  // matches nothing.
  bool all_in(std::string_view text) const;

 private:
  std::vector<base::TypedWord> words_;
};

}  // namespace mirevast::memory
