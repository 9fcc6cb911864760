#pragma once
// The stem of a German word (Snowball's German stemmer), so that a word and its inflected forms
// meet: "Rose" and "Rosen" come to "ros", "Vertrag", "Verträge" and "Vertrags" to "vertrag".
// The stemmer folds the umlauts itself, so a word with its diacritics removed has the same stem.

#include <string>
#include <string_view>

namespace mirevast::base {

// The stem of one lower-case word in UTF-8; the word itself when the stemmer cannot read it.
std::string german_stem(std::string_view word);

// The characters (code points) of the text in reverse order, still valid UTF-8, so that an
// ordered index of reversed words finds the words that end alike as a range.
std::string reversed_characters(std::string_view text);

}  // namespace mirevast::base
