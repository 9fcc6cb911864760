#pragma once
// The forms of the German verbs a typed word can be a form of, so that a search for "zahlen"
// finds "gezahlt" and "zahlte", one for "gebraten" finds "brät" and "briet", and one for
// "bezahlt" finds "bezahlen". A regular verb is taken apart by its endings and its participle
// (ge-…-t, none after an inseparable prefix, ge between a separable prefix and the stem) and
// kept only where the German word list conjugates it so; the common strong and mixed verbs come
// from a table of their stems. Nouns are no verbs: a word the list knows only with a capital
// has no verb forms.

#include <string>
#include <string_view>
#include <vector>

namespace mirevast::base {

// Every form, in lower case, of each verb the lower-case word can be a form of (the word itself
// among them); none for a word that is no verb form.
std::vector<std::string> verb_forms(std::string_view word);

// Whether the lower-case text is the stem of a verb, as a compound's first part may be one
// ("registrier" of "Registrierkasse", "brat" of "Bratpfanne"): a strong verb's, or one the list
// conjugates regularly; "zwisch" is none, though "zwischen" is a word.
bool is_verb_stem(std::string_view text);

}  // namespace mirevast::base
