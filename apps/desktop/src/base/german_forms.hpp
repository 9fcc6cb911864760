#pragma once
// The one rule by which every search of the program meets a word the user typed with the words
// of stored text (documents, memories): whether a stored word is that word, another spelling of
// it (ae, oe, ue and ss for ä, ö, ü and ß), one of its inflected forms (a plural or a case, with
// or without an umlaut: "Töpfe" for "Topf"; a verb's persons, past and participle: "gezahlt"
// for "zahlen", "brät" for "braten"), a compound that holds it as its first, a middle or its
// last part ("Stromrechnung" for "Rechnung", "Vanillepuddingpulver" for "Pudding"), or another
// word that differs from it only by an umlaut ("zählen" for "zahlen"), which a search ranks
// last and never takes for the word. A compound's other parts must be words of at least three
// letters, so that "Makros" holds no "Rosen" and "Standard" no "Stand". A store looks its
// candidates up by the keys a typed word gives (its spelling key, stems, verb forms and the
// texts a compound holding it holds) and judges each with `word_form`; a word of which no
// look-up finds anything is absent for sure, any other may be there.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::base {

// How a stored word stands to the typed one; a higher value meets it more closely.
enum class WordForm : std::uint8_t {
  other,         // another word
  umlaut_apart,  // another word, alike but for an umlaut ("andere" for "ändere")
  part,          // a compound holding the word ("stromrechnung" for "rechnung")
  form,          // an inflected form of it ("töpfe" for "topf", "gezahlt" for "zahlen")
  spelling,      // the word spelt otherwise ("größe" for "groesse")
  same,
};

// Whether a text is a word of the caller's own texts (a document's, a memory's, the
// question's), where a compound's other part is judged; the German word list is asked beside.
using KnownWord = std::function<bool(std::string_view)>;

// A lower-case word as typed, with what the rule derives from it, once.
class TypedWord {
 public:
  explicit TypedWord(std::string_view word);

  const std::string& text() const { return text_; }
  // The word and the ways it may be meant with umlauts and ß where it spells them out
  // ("groesse" also as "größe"); the word itself first.
  const std::vector<std::string>& readings() const { return readings_; }
  // The key of its spellings (base::spelling_key).
  const std::string& spelling() const { return spelling_; }
  // The stems of its readings (base::german_stem): the words of one stem are its candidates.
  const std::vector<std::string>& stems() const { return stems_; }
  // Its forms as a verb, where it is one (base::verb_forms of its readings).
  const std::vector<std::string>& verb_forms() const { return verb_forms_; }
  // What a word holding it as a part, or as a part with an umlaut or another ending, holds of
  // it, without diacritics: its stems, or where a stem has fewer than four letters the word
  // ("topf" for "töpfe", "lage"). Empty for a shorter word, which opens no compounds.
  const std::vector<std::string>& part_keys() const { return part_keys_; }
  // Texts without diacritics one of which every word that meets it in any way holds: its stems
  // (the word where a stem has fewer than three letters) and the verb forms that hold none of
  // them ("briet" for "braten"). An index of the bare letters finds its candidates by them.
  const std::vector<std::string>& keys() const { return keys_; }

 private:
  void add_verb_keys();

  std::string text_;
  std::vector<std::string> readings_;
  std::string spelling_;
  std::vector<std::string> stems_;
  std::vector<std::string> verb_forms_;
  std::vector<std::string> part_keys_;
  std::vector<std::string> keys_;
};

// How the lower-case stored word stands to the typed one.
WordForm word_form(const TypedWord& typed, std::string_view word, const KnownWord& known);

// The first part of a compound of two words the German list knows, the second perhaps after a
// linking letter: "konto" of "kontostand", "rechnung" of "rechnungsnummer"; none for any other
// word. A search that lets a compound stand for its first part asks for it.
std::optional<std::string> compound_head(std::string_view word);

// False for a word that says nothing of what is sought: articles, pronouns, prepositions,
// conjunctions, auxiliary and modal verbs, the verbs and adjectives a question is framed with
// ("kostet", "gibt", "wie hoch", "wie teuer", "wie lange") and greetings. A search still finds
// such a word where a text holds it, but never calls it absent and never opens compounds with
// it.
bool carries_meaning(std::string_view word);

}  // namespace mirevast::base
