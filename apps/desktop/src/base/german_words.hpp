#pragma once
// A German word list with its affix rules (Debian's hunspell-de-de, read by libhunspell), asked
// whether a text is a German word and which base forms it has, so that the document search can
// tell a compound's other part from a stray ending ("Schnitt" in "Schnittrosen", "Mak" in
// "Makros") and two words the stemmer joins from one word's forms ("Bauer", "bauen"). The list
// is read on first use; answers are kept per word, a bounded number of them.

#include <string>
#include <string_view>
#include <vector>

namespace mirevast::base {

// Whether the list could be read; without it every word is unknown.
bool german_words_available();

// A lower-case word the list accepts, as written or with a capital first letter (nouns):
// inflected forms and the compounds the list allows count.
bool is_german_word(std::string_view word);

// What the list says of a lower-case word: whether it knows it, whether only as a noun (with a
// capital, "erstellung", not "erstelle"), and the base forms it derives it from, as the list
// writes them, nouns with a capital ("verträge": "Vertrag" and "vertrag"; "bauen": "bauen"); no
// base forms for a word it does not know or cannot take apart, as most compounds.
struct GermanWord {
  bool known = false;
  bool noun_only = false;
  std::vector<std::string> base_forms;
  // Whether the list takes it from a stem of its own (inflected or derived: "Zahlung" from
  // "zahl"), not only by joining words it knows ("Standardau" of "Standard" and "Au").
  bool stemmed = false;
};
GermanWord german_word(std::string_view word);

// Whether the list takes the word from a noun, among other readings perhaps ("Stand", "Konten").
bool has_noun_reading(const GermanWord& word);

}  // namespace mirevast::base
