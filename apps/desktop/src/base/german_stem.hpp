#pragma once
// The stem of a German word (Snowball's German stemmer), so that a word and its inflected forms
// meet: "Rose" and "Rosen" come to "ros", "Vertrag", "Verträge" and "Vertrags" to "vertrag".
// The stemmer folds the umlauts itself, so a word with its diacritics removed has the same stem.

#include <string>
#include <string_view>

namespace mirevast::base {

// The stem of one lower-case word in UTF-8; the word itself when the stemmer cannot read it.
std::string german_stem(std::string_view word);

}  // namespace mirevast::base

namespace mirevast::base {

// The word without its diacritics and with ß as ss: "größe", "grösse" and "große" to "grosse".
std::string without_diacritics(std::string_view word);

// One key for the ways a word is typed: without diacritics, and ae, oe and ue read as the
// umlauts they may stand for ("groesse", "grösse" and "größe" to "grosse"). Words that meet only
// here may still be different words ("andere", "ändere"); callers judge.
std::string spelling_key(std::string_view word);

// Umlauts and ß spelt out as typed on a keyboard without them: "größe" to "groesse".
std::string umlauts_spelt_out(std::string_view word);

}  // namespace mirevast::base
