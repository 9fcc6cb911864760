// Cutting text into passages: paragraphs joined up to the limit, Markdown headings and short
// lines before a paragraph as headings, long paragraphs cut at sentences, words or hard.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "domains/documents/long_text_split.hpp"
#include "domains/documents/text_passages.hpp"
#include "support/repeated_text.hpp"

namespace mirevast::documents {
namespace {

using testing::repeat;

struct Expected {
  std::string text;
  std::optional<std::string> heading;
  bool operator==(const Expected&) const = default;
};

std::vector<Expected> read(std::string_view text) {
  std::vector<Expected> out;
  std::int64_t ordinal = 0;
  for (const ExtractedPassage& passage : passages_from_text(text)) {
    EXPECT_EQ(passage.ordinal, ordinal++);
    EXPECT_EQ(passage.page, std::nullopt);
    EXPECT_EQ(passage.extractor, std::nullopt);
    out.push_back({passage.text, passage.heading});
  }
  return out;
}

std::vector<std::string> pieces(std::string_view text) {
  const std::vector<std::string_view> views = split_long_text(text);
  return {views.begin(), views.end()};
}

std::vector<std::size_t> lengths(const std::vector<ExtractedPassage>& passages) {
  std::vector<std::size_t> out;
  for (const ExtractedPassage& passage : passages) {
    out.push_back(base::utf8_length(passage.text));
  }
  return out;
}

TEST(PassagesFromText, HeadingsAndBodies) {
  const struct {
    std::string text;
    std::vector<Expected> passages;
  } cases[] = {
      {"# Projekt Orion\n\nText", {{"Text", "Projekt Orion"}}},
      {"# Titel", {}},
      {"# Eins\n\n## Zwei", {}},
      {"Rechnung\n\nBetrag 100 EUR.", {{"Betrag 100 EUR.", "Rechnung"}}},
      {"Einleitung\n\nKapitel 1\n\nDer Text.", {{"Einleitung", {}}, {"Der Text.", "Kapitel 1"}}},
      {"Hallo Welt", {{"Hallo Welt", {}}}},
      {"# Titel\nText", {{"# Titel\nText", {}}}},
      {"###", {{"###", {}}}},
      {"#Preise\n\nAb 5 EUR.", {{"Ab 5 EUR.", "Preise"}}},
      {"## Kosten ##\n\nViel.", {{"Viel.", "Kosten ##"}}},
      {"Hinweise:\n\nText.", {{"Hinweise:\n\nText.", {}}}},
      {"2024\n\nText.", {{"2024\n\nText.", {}}}},
      {"Ende.\n\nText.", {{"Ende.\n\nText.", {}}}},
      {repeat("x", 81) + "\n\nText.", {{repeat("x", 81) + "\n\nText.", {}}}},
      {repeat("ä", 80) + "\n\nText.", {{"Text.", repeat("ä", 80)}}},
      // A held line followed by a Markdown heading stays text of the passage before it.
      {"Absatz eins.\n\nKurz\n\n# Neu\n\nZwei.", {{"Absatz eins.\n\nKurz", {}}, {"Zwei.", "Neu"}}},
      // Two short lines in a row: the first is text, the second the heading.
      {"Erste\n\nZweite\n\nInhalt.", {{"Erste", {}}, {"Inhalt.", "Zweite"}}},
      {"Inhalt.\n\nSchluss", {{"Inhalt.\n\nSchluss", {}}}},
      {"# Kopf\n\n  eingerückt\n   \n\n\nweiter", {{"eingerückt\n\nweiter", "Kopf"}}},
      {"Titel\r\n\r\nZeile eins\r\nZeile zwei\rDrei", {{"Zeile eins\nZeile zwei\nDrei", "Titel"}}},
      {"", {}},
      {" \n\t\n", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read(c.text), c.passages) << c.text;
  }
}

TEST(PassagesFromText, JoinsParagraphsUpToTheLimit) {
  const std::string paragraph = repeat("a", 499) + ".";
  EXPECT_EQ(lengths(passages_from_text(paragraph + "\n\n" + paragraph + "\n\n" + paragraph)),
            (std::vector<std::size_t>{1002, 500}));

  const std::string full = repeat("b", 1200);
  EXPECT_EQ(lengths(passages_from_text(full + "\n\nnach")), (std::vector<std::size_t>{1200, 4}));
  EXPECT_EQ(lengths(passages_from_text("vor.\n\n" + full)), (std::vector<std::size_t>{4, 1200}));
  // Characters are counted, not bytes: 1200 "ü" are one passage.
  EXPECT_EQ(lengths(passages_from_text(repeat("ü", 1200))), (std::vector<std::size_t>{1200}));
  EXPECT_EQ(lengths(passages_from_text(repeat("w", 3000))),
            (std::vector<std::size_t>{1200, 1200, 600}));
}

TEST(PassagesFromText, KeepsTheHeadingForEveryPieceOfALongSection) {
  const std::string sentence = repeat("z", 699) + ". ";
  const auto passages = passages_from_text("# Teil\n\n" + sentence + sentence + sentence);
  ASSERT_EQ(passages.size(), 3u);
  for (const ExtractedPassage& passage : passages) {
    EXPECT_EQ(passage.heading, "Teil");
    EXPECT_EQ(base::utf8_length(passage.text), 700u);
  }
}

TEST(SplitLongText, CutsAfterSentencesThenWordsThenHard) {
  EXPECT_EQ(pieces("  kurz  "), (std::vector<std::string>{"  kurz  "}));

  const std::string first = repeat("a", 700) + ". ";
  const std::string second = repeat("b", 600) + "!";
  EXPECT_EQ(pieces(first + second), (std::vector<std::string>{repeat("a", 700) + ".", second}));

  // A line feed after a mark ends the sentence without joining it.
  const std::string lines = repeat("c", 700) + ".\n" + repeat("d", 700);
  EXPECT_EQ(pieces(lines), (std::vector<std::string>{repeat("c", 700) + ".", repeat("d", 700)}));

  // A mark not followed by white space ends nothing, so "3.5" stays whole and the one long
  // sentence is cut between words.
  EXPECT_EQ(pieces(repeat("3.5 ", 400)),
            (std::vector<std::string>{repeat("3.5 ", 300).substr(0, 1199),
                                      repeat("3.5 ", 100).substr(0, 399)}));

  // A word over the limit is sliced; its rest begins the next piece with the words after it.
  EXPECT_EQ(pieces(repeat("x", 1500) + " tail"),
            (std::vector<std::string>{repeat("x", 1200), repeat("x", 300) + " tail"}));
}

TEST(RecognisedPagePassages, NumbersAcrossPagesAndMarksThemRecognised) {
  const auto passages = recognised_page_passages({
      {2, "Lieferschein\n\nPosten eins.\n\n# Summe\n\n42 EUR."},
      {3, "  \n"},
      {5, "Ohne Titel.\n\n# Rest\n\nZwei."},
  });
  ASSERT_EQ(passages.size(), 4u);
  const std::vector<std::optional<std::string>> headings{"Lieferschein", "Summe", std::nullopt,
                                                         "Rest"};
  const std::vector<std::int64_t> pages{2, 2, 5, 5};
  for (std::size_t i = 0; i < passages.size(); ++i) {
    EXPECT_EQ(passages[i].ordinal, static_cast<std::int64_t>(i));
    EXPECT_EQ(passages[i].page, pages[i]);
    EXPECT_EQ(passages[i].heading, headings[i]);  // the heading of page 2 stops there
    EXPECT_EQ(passages[i].extractor, "mirevast-ocr");
  }
}

}  // namespace
}  // namespace mirevast::documents
