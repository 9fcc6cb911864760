// The word functions by which a request names a memory: the words a memory's text meets,
// significant words (function words and lone field labels dropped) and sensitivity.

#include <gtest/gtest.h>

#include <string_view>

#include "domains/memory/memory_filler_words.hpp"
#include "domains/memory/memory_sensitivity.hpp"
#include "domains/memory/memory_words.hpp"

namespace mirevast::memory {
namespace {

// Checks the word functions as plain text in, words or ranges out, with no database. Tables pair a
// German text with the expected result. WordMatcher compares request words with a text,
// significant_words and word_set pull words out of one, and the remaining functions locate, strip
// or classify text.
TEST(MemoryWords, ARequestWordMeetsItsFormsSpellingsAndCompoundsButNoOtherWord) {
  // Near misses stand beside the hits: "rechnung" meets "Stromrechnung", but "rolle" does not meet
  // "Kontrolle", and "zahlen" meets "gezahlt" but not "zähle". An empty word set meets no text.
  const struct {
    std::string_view text;
    WordSet words;
    bool meets;
  } cases[] = {
      {"Die Adressbuch-Datei", {"adressen"}, true},
      {"Meine Straße heißt Ulmenweg.", {"strasse"}, true},
      {"Ich wohne in München", {"muenchen"}, true},
      {"Zwei Töpfe im Regal", {"topf"}, true},
      {"Die Miete wird am Ersten gezahlt", {"zahlen"}, true},
      {"Die Stromrechnung kommt im März", {"rechnung"}, true},
      {"Mein Kontostand", {"konto"}, true},
      {"Ich zähle die Kisten", {"zahlen"}, false},
      {"Die Kontrolle am Montag", {"rolle"}, false},
      {"alles", {}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WordMatcher(c.words).all_in(c.text), c.meets) << c.text;
  }
  // Counts the request words that are met: "hund" and "rex" are, "katze" is not.
  EXPECT_EQ(WordMatcher({"hund", "katze", "rex"}).count_in("Mein Hund heißt Rex."), 2u);
}

TEST(MemoryWords, SignificantWordsDropFunctionWordsAndLoneFieldLabels) {
  // "adresse" goes when it would stand alone but stays beside "alte"; "nummer" goes even beside
  // "steuerberater". The three-letter "rex" is left out as well.
  const struct {
    std::string_view text;
    WordSet words;
  } cases[] = {
      {"meine alte Adresse", {"alte", "adresse"}},
      {"meine Adresse", {}},
      {"die Nummer", {}},
      {"es nicht", {}},
      {"diese Nummer vom Steuerberater", {"steuerberater"}},
      {"meine Telefonnummer", {"telefonnummer"}},
      {"unsere neue Adresse, auch noch", {"neue", "adresse"}},
      {"Hund heißt Rex", {"hund", "heißt"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(significant_words(c.text), c.words) << c.text;
  }
  // Broken UTF-8 separates words and is never part of one.
  EXPECT_EQ(significant_words("Kaffee\xFF\xC3Tassen"), (WordSet{"kaffee", "tassen"}));
  // word_set keeps "nicht", which significant_words drops.
  EXPECT_EQ(word_set("Ich trinke nicht gern Kaffee."),
            (WordSet{"trinke", "nicht", "gern", "kaffee"}));
}

TEST(MemoryWords, WholeWordMatchesNeedNoLetterAround) {
  using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;
  // Ranges are start and end offsets with the end excluded: the second "zu" begins at 8 and ends
  // before 10.
  EXPECT_EQ(whole_word_matches("zuhause zu", "zu"), (Ranges{{8, 10}}));
  EXPECT_EQ(whole_word_matches("Rex, Rex.", "Rex"), (Ranges{{0, 3}, {5, 8}}));
  EXPECT_TRUE(whole_word_matches("Berliner Straße", "Berlin").empty());
  // An empty word gives no match rather than one at each position.
  EXPECT_TRUE(whole_word_matches("a", "").empty());
}

TEST(MemoryWords, FillerWordsAndLeadingAbGo) {
  // Fillers are removed one after another from the front, together with the colon.
  EXPECT_EQ(strip_filler_words("bitte nochmal: dass es regnet"), "es regnet");
  EXPECT_EQ(strip_filler_words("doch mal meine Telefonnummer"), "meine Telefonnummer");
  EXPECT_EQ(strip_filler_words("nochmals Tee"), "Tee");
  EXPECT_EQ(strip_leading_ab("ab Montag frei"), "Montag frei");
  // Only the lower-case "ab" as a word of its own is removed.
  EXPECT_EQ(strip_leading_ab("AB Montag"), "AB Montag");
  EXPECT_EQ(strip_leading_ab("abends"), "abends");
}

TEST(MemoryWords, SensitivityLooksInsideWords) {
  EXPECT_EQ(is_sensitive_memory_text("Meine IBAN endet auf 42"), "sensitive");
  // The telling word is found inside a compound too.
  EXPECT_EQ(is_sensitive_memory_text("Mein Geschäftspasswort ist lang"), "sensitive");
  EXPECT_EQ(is_sensitive_memory_text("Ich trinke gern Tee"), "normal");
}

}  // namespace
}  // namespace mirevast::memory
