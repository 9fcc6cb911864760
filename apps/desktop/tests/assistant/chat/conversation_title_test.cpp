/*
 * Runs derive_title over a table of messages and checks trim_title_punctuation by itself. A title
 * comes from the message by dropping leading polite fillers, collapsing white space, cutting to
 * eight words and sixty characters, trimming punctuation and capitalising the start. Where nothing
 * is left, a fixed title takes its place, and the voice flag decides which. Each table row becomes
 * a test of its own, named after the row.
 */
#include "assistant/chat/conversations/conversation_title.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mirevast::chat {
namespace {

struct TitleCase {
  // Serves as the test's name and as the failure message. GoogleTest needs such names to be unique
  // and made of letters, digits and underscores.
  const char* name;
  std::string message;
  // Matters for the fallback title: "..." gives "Nachricht" when typed and "Sprachnachricht" when
  // spoken.
  bool voice;
  std::string title;
};

// Joins the piece to itself without a separator, so "abcdefghi " brings its own blank. Zero times
// gives an empty string.
std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += piece;
  }
  return out;
}

class DeriveTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(DeriveTitle, GivesTheExpectedTitle) {
  const TitleCase& c = GetParam();
  EXPECT_EQ(derive_title(c.message, c.voice), c.title) << c.name;
}

// A filler goes only if something follows it. "Hallo" alone stays, "Hallo!" loses the word and
// then has only punctuation left, which gives "Nachricht", and "Hallo hallo" loses the first word
// and keeps the second. A filler also has to end at a word boundary, or "Hier" would lose its
// "Hi".
INSTANTIATE_TEST_SUITE_P(
    Messages, DeriveTitle,
    ::testing::Values(
        TitleCase{"greeting_name_and_polite_filler",
                  "Hallo Mirevast, kannst du bitte meine Rechnungen von März zeigen?", false,
                  "Meine Rechnungen von März zeigen"},
        TitleCase{"typographic_quotes_two_fillers_colon",
                  "\u201Ehey, ich möchte: Umsatzübersicht 2024!\u201C", false,
                  "Umsatzübersicht 2024"},
        TitleCase{"filler_that_is_the_whole_message_stays", "Hallo", false, "Hallo"},
        TitleCase{"filler_followed_by_punctuation_only", "Hallo!", false, "Nachricht"},
        TitleCase{"filler_followed_by_punctuation_only_voice", "Bitte?", true, "Sprachnachricht"},
        TitleCase{"short_filler_capitalised", "hi", false, "Hi"},
        TitleCase{"no_word_boundary_after_filler", "Hier ist meine Frage", false,
                  "Hier ist meine Frage"},
        TitleCase{"empty", "", false, "Nachricht"},
        TitleCase{"empty_voice", "", true, "Sprachnachricht"},
        TitleCase{"dots_only", "...", false, "Nachricht"},
        TitleCase{"dots_only_voice", "...", true, "Sprachnachricht"},
        TitleCase{"blanks_only_voice", " \t\n ", true, "Sprachnachricht"},
        TitleCase{"eight_words_at_most", "eins zwei drei vier fünf sechs sieben acht neun zehn",
                  false, "Eins zwei drei vier fünf sechs sieben acht"},
        // Six words of nine letters make 59 characters; the seventh would pass 60.
        TitleCase{"whole_words_within_sixty_characters", repeated("abcdefghi ", 8), false,
                  "Abcdefghi" + repeated(" abcdefghi", 5)},
        TitleCase{"first_word_longer_than_sixty_is_cut", repeated("x", 70) + " danach", false,
                  "X" + repeated("x", 59)},
        // Umlauts count as one character each, not as their two bytes.
        TitleCase{"limit_counts_characters_not_bytes", repeated("ä", 60), false,
                  "Ä" + repeated("ä", 59)},
        TitleCase{"runs_of_white_space_become_single_spaces",
                  "  \t Umsatz\n\n  März \u00A0 2024\r\n", false, "Umsatz März 2024"},
        TitleCase{"longer_phrase_after_its_prefix", "ich hätte gerne eine Übersicht", false,
                  "Eine Übersicht"},
        TitleCase{"shorter_phrase_at_a_boundary", "ich hätte gern eine Übersicht", false,
                  "Eine Übersicht"},
        TitleCase{"filler_matched_in_any_case_with_separator", "HALLO MIREVAST: Termine", false,
                  "Termine"},
        TitleCase{"separator_run_then_second_filler", "Hallo,- bitte: Angebot", false, "Angebot"},
        TitleCase{"repeated_filler_keeps_the_last", "Hallo hallo", false, "Hallo"},
        TitleCase{"several_quotes_at_both_ends", "\"'\u201CBericht\u201D'\"", false, "Bericht"},
        TitleCase{"ellipsis_trimmed", "\u2026Frage\u2026", false, "Frage"},
        TitleCase{"punctuation_at_the_cut_trimmed", "a, b, c, d, e, f, g, h, i, j", false,
                  "A, b, c, d, e, f, g, h"},
        TitleCase{"digits_are_word_characters", "2024", false, "2024"},
        TitleCase{"full_upper_case_mapping", "ßig", false, "SSig"},
        TitleCase{"rest_keeps_its_case", "umsatz PRO Monat", false, "Umsatz PRO Monat"}),
    [](const ::testing::TestParamInfo<TitleCase>& test) { return std::string(test.param.name); });

TEST(TrimTitlePunctuation, RemovesTitlePunctuationAtBothEndsOnly) {
  EXPECT_EQ(trim_title_punctuation("?!Frage…."), "Frage");
  EXPECT_EQ(trim_title_punctuation(";:-a-b,"), "a-b");
  // A blank is not title punctuation and stops the trimming, so the question mark before the last
  // blank stays too.
  EXPECT_EQ(trim_title_punctuation(" Frage? "), " Frage? ");
  EXPECT_EQ(trim_title_punctuation("...…"), "");
  EXPECT_EQ(trim_title_punctuation(""), "");
}

TEST(TrimTitlePunctuation, AnswersAViewIntoTheGivenText) {
  // A named string, because the returned view points into it and would dangle after a temporary.
  const std::string text = "..Frage!";
  std::string_view trimmed = trim_title_punctuation(text);
  // The two leading dots are skipped in place: the view starts at offset 2 and covers the five
  // bytes of "Frage".
  EXPECT_EQ(trimmed.data(), text.data() + 2);
  EXPECT_EQ(trimmed.size(), 5u);
}

}  // namespace
}  // namespace mirevast::chat
