// The excerpt block for the model: labels, the share of the budget each text gets, where a
// long text is cut, and which hits are left out. Lengths are characters, never bytes.

#include "domains/documents/document_context.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/utf8.hpp"

namespace mirevast::documents {
namespace {

// Starts with the quotation mark that closes the document name, so it only fits directly behind
// that name.
constexpr std::string_view kTruncatedTail =
    "\" ist länger als hier Platz ist. Der vollständige Abschnitt lässt sich gezielt nachladen.]";

// The defaults give the label "[Vertrag.pdf, Abschnitt 4]" that most expectations below are built
// on.
PassageHit hit(std::string text, std::optional<std::string> name = "Vertrag.pdf",
               std::int64_t ordinal = 4, std::optional<std::string> heading = std::nullopt,
               std::optional<std::int64_t> page = std::nullopt) {
  PassageHit h;
  h.source_id = "s1";
  h.original_filename = std::move(name);
  h.media_type = "application/pdf";
  h.ordinal = ordinal;
  h.heading = std::move(heading);
  h.page = page;
  h.text = std::move(text);
  h.received_at = "2024-01-01 10:00:00";
  return h;
}

// Without hits the block is the header alone. Taking it from the function keeps the other tests
// independent of its wording.
std::string header() {
  return format_document_context({}, kTurnExcerptBudget);
}

// What follows the header for the given hits.
std::string body(const std::vector<PassageHit>& hits, std::size_t budget) {
  return format_document_context(hits, budget).substr(header().size());
}

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) {
    out += piece;
  }
  return out;
}

// The note that follows a shortened text, without the line break that ends the excerpt.
std::string truncation(std::int64_t ordinal, std::string_view name) {
  return "\n… [gekürzt: Abschnitt " + std::to_string(ordinal) + " von „" + std::string(name) +
         std::string(kTruncatedTail);
}

TEST(DocumentContext, HeaderAloneWithoutHitsAndLabelsFromNameHeadingPageAndOrdinal) {
  const std::string only = header();
  // Four characters of the header take two bytes each, hence 274 characters but 278 bytes. A
  // budget counted in bytes would differ from one counted in characters.
  EXPECT_EQ(base::utf8_length(only), 274u);
  EXPECT_EQ(only.size(), 278u);
  EXPECT_TRUE(only.starts_with("Auszüge aus Dokumenten, die der Kunde selbst hinterlegt hat."));
  EXPECT_TRUE(only.ends_with("wenn eine Frage mehr verlangt, sage das.\n"));

  EXPECT_EQ(body({hit("Kurz.")}, 6000), "\n[Vertrag.pdf, Abschnitt 4]\nKurz.\n");
  EXPECT_EQ(body({hit("Kurz.", "Vertrag.pdf", 12, "Zahlungsziel", 3)}, 6000),
            "\n[Vertrag.pdf — Zahlungsziel, Seite 3, Abschnitt 12]\nKurz.\n");
  // A heading that is present but empty still gets its dash, unlike a missing one. A missing name
  // is replaced by "Dokument", and a missing page leaves no trace.
  EXPECT_EQ(body({hit("Kurz.", std::nullopt, 0, "", std::nullopt)}, 6000),
            "\n[Dokument — , Abschnitt 0]\nKurz.\n");
}

TEST(DocumentContext, EachTextGetsItsShareOfTheBudgetButNeverLessThanFourHundred) {
  // 6000 / 5 = 1200 per text; 6000 / 20 = 300, raised to 400.
  std::vector<PassageHit> five(5, hit(std::string(1300, 'x')));
  // Two searches fix the cut from both sides: 1200 characters directly followed by the note, and
  // nowhere 1201 in a row.
  EXPECT_NE(body(five, 6000).find(std::string(1200, 'x') + truncation(4, "Vertrag.pdf")),
            std::string::npos);
  EXPECT_EQ(body(five, 6000).find(std::string(1201, 'x')), std::string::npos);

  std::vector<PassageHit> twenty(20, hit(std::string(500, 'y')));
  const std::string block = body(twenty, 6000);
  EXPECT_NE(block.find("\n[Vertrag.pdf, Abschnitt 4]\n" + std::string(400, 'y') + "\n…"),
            std::string::npos);
  EXPECT_EQ(block.find(std::string(401, 'y')), std::string::npos);
}

TEST(DocumentContext, CutsAtTheLastWhiteSpaceOnlyWhenThatKeepsHalfTheLimit) {
  const std::string label = "\n[Vertrag.pdf, Abschnitt 4]\n";
  const std::string exact = repeated("ä", 400);
  const std::string one_more = exact + "ö";
  const std::string late_space = std::string(300, 'a') + " " + std::string(200, 'b');
  const std::string early_space = std::string(100, 'a') + "  " + std::string(400, 'b');
  const std::string hard_cut_at_space = std::string(399, 'a') + "  " + std::string(50, 'b');
  // The limit is 400, so a white space counts only if at least 200 characters stay before it. With
  // late_space the cut goes back to 300. With early_space it would fall back to about 100, so the
  // hard cut stays: 100 + 2 + 298 = 400. The umlauts and emoji would be cut far too early if bytes
  // were counted.
  const struct {
    std::string text;
    std::string shown;  // the text as it stands in the block; empty: the whole text, no note
  } cases[] = {
      {exact, ""},
      {one_more, exact},
      {std::string(450, 'z'), std::string(400, 'z')},
      {late_space, std::string(300, 'a')},
      {early_space, std::string(100, 'a') + "  " + std::string(298, 'b')},
      // White space left at the end of the cut goes too.
      {hard_cut_at_space, std::string(399, 'a')},
      {repeated("😀", 401), repeated("😀", 400)},
  };
  for (const auto& c : cases) {
    const std::string expected = c.shown.empty()
                                     ? label + c.text + "\n"
                                     : label + c.shown + truncation(4, "Vertrag.pdf") + "\n";
    // The budget is the label plus 400, which leaves exactly 400 characters for the text. The note
    // and the closing line break may go beyond it, and the header is not counted.
    EXPECT_EQ(body({hit(c.text)}, 400 + base::utf8_length(label)), expected)
        << c.text.substr(0, 20);
  }
  // The label with "Dokument" has 25 characters, so 425 again leaves 400. The note uses the same
  // replacement name as the label.
  EXPECT_EQ(
      body({hit(std::string(401, 'q'), std::nullopt)}, 425),
      "\n[Dokument, Abschnitt 4]\n" + std::string(400, 'q') + truncation(4, "Dokument") + "\n");
}

TEST(DocumentContext, LeavesOutHitsWithoutRoomAndStillTriesTheNextOne) {
  // Counts only the hits that were left out, not those that were shortened.
  const auto closing = [](int count) {
    return "\n[" + std::to_string(count) +
           " weitere Fundstelle(n) passten nicht mehr in diesen Ausschnitt. Sie sind vorhanden "
           "und lassen sich gezielt nachladen.]\n";
  };
  // The first takes 28 + 400 + 1 of 869; 440 are left: not enough for a label of 65 and 400
  // characters, enough for a label of 21.
  const std::vector<PassageHit> hits = {
      hit(std::string(400, 'a')),
      hit(std::string(10, 'b'), "Ein sehr langer Dateiname mit vielen Zeichen.pdf"),
      hit(std::string(10, 'c'), "k.md", 1)};
  // Room is judged by the minimum share, not by the text's real length: the second hit has just 10
  // characters, but 65 + 400 exceeds 440. The third needs 21 + 400 = 421 and fits, so one miss
  // must not end the loop.
  EXPECT_EQ(body(hits, 869), "\n[Vertrag.pdf, Abschnitt 4]\n" + std::string(400, 'a') +
                                 "\n\n[k.md, Abschnitt 1]\n" + std::string(10, 'c') + "\n" +
                                 closing(1));
  // With no budget both hits are left out, and the closing note still says that they exist.
  EXPECT_EQ(body({hit("a"), hit("b")}, 0), closing(2));
}

}  // namespace
}  // namespace mirevast::documents
