// The word functions by which a request names a memory: match keys, word starts, significant
// words (function words and lone field labels dropped) and sensitivity.

#include <gtest/gtest.h>

#include <string_view>

#include "domains/memory/memory_filler_words.hpp"
#include "domains/memory/memory_sensitivity.hpp"
#include "domains/memory/memory_words.hpp"

namespace mirevast::memory {
namespace {

TEST(MemoryWords, MatchKeysOfSampleWords) {
  const struct {
    std::string_view word;
    std::string_view key;
  } cases[] = {{"adressen", "adres"},        {"kaffee", "kaff"},    {"essen", "esse"},
               {"münchen", "munch"},         {"termine", "termin"}, {"kunden", "kund"},
               {"lieferungen", "lieferung"}, {"bello", "bell"},     {"hamburg", "hamburg"}};
  for (const auto& c : cases) {
    EXPECT_EQ(normalize_for_match(c.word), c.key) << c.word;
  }
}

TEST(MemoryWords, WordStartsMeetOnlyAtTheStartOfAWord) {
  EXPECT_TRUE(contains_word_stem("mein kontostand", "konto"));
  EXPECT_FALSE(contains_word_stem("rabattkonto", "konto"));
  EXPECT_TRUE(contains_word_stem("ich wohne in münchen", "munchen"));
  EXPECT_TRUE(mentions_all_words("Die Adressbuch-Datei", {"adressen"}));
  EXPECT_FALSE(mentions_all_words("alles", {}));
}

TEST(MemoryWords, SignificantWordsDropFunctionWordsAndLoneFieldLabels) {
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
  EXPECT_EQ(fold_umlauts("Ä\xC3"), "A\xC3");
  EXPECT_EQ(word_set("Ich trinke nicht gern Kaffee."),
            (WordSet{"trinke", "nicht", "gern", "kaffee"}));
}

TEST(MemoryWords, WholeWordMatchesNeedNoLetterAround) {
  using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;
  EXPECT_EQ(whole_word_matches("zuhause zu", "zu"), (Ranges{{8, 10}}));
  EXPECT_EQ(whole_word_matches("Rex, Rex.", "Rex"), (Ranges{{0, 3}, {5, 8}}));
  EXPECT_TRUE(whole_word_matches("Berliner Straße", "Berlin").empty());
  EXPECT_TRUE(whole_word_matches("a", "").empty());
}

TEST(MemoryWords, FillerWordsAndLeadingAbGo) {
  EXPECT_EQ(strip_filler_words("bitte nochmal: dass es regnet"), "es regnet");
  EXPECT_EQ(strip_filler_words("doch mal meine Telefonnummer"), "meine Telefonnummer");
  EXPECT_EQ(strip_filler_words("nochmals Tee"), "Tee");
  EXPECT_EQ(strip_leading_ab("ab Montag frei"), "Montag frei");
  EXPECT_EQ(strip_leading_ab("AB Montag"), "AB Montag");
  EXPECT_EQ(strip_leading_ab("abends"), "abends");
}

TEST(MemoryWords, SensitivityLooksInsideWords) {
  EXPECT_EQ(is_sensitive_memory_text("Meine IBAN endet auf 42"), "sensitive");
  EXPECT_EQ(is_sensitive_memory_text("Mein Geschäftspasswort ist lang"), "sensitive");
  EXPECT_EQ(is_sensitive_memory_text("Ich trinke gern Tee"), "normal");
}

}  // namespace
}  // namespace mirevast::memory
