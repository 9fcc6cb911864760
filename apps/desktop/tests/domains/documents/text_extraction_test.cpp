// Text extraction by media type: the route each type takes, the notes for what cannot be read,
// and the text layer of PDF files written by the test, page by page.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "domains/documents/pdf/pdf_text.hpp"
#include "domains/documents/text_extraction.hpp"
#include "platform/linux/engines_on_first_use.hpp"
#include "platform/linux/pdf/linux_pdf_reader.hpp"
#include "support/hostile_pdf.hpp"
#include "support/text_pdf.hpp"
#include "support/text_pictures.hpp"

namespace mirevast::documents {
namespace {

using testing::PdfPage;
using testing::text_pdf;

// Feeds documents held in memory to the text extraction and checks which outcome each media type
// and content leads to. This helper views a string as bytes without copying, so the string must
// outlive the view. The extract helper passes that view to extract_document_text with a shared PDF
// reader, and note_of and passages_of take the returned variant apart. The PDF files are built by
// the tests, so each page's content is known exactly.
std::span<const std::uint8_t> text_bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Shared by every test that goes through extract. The test for a missing reading module creates
// its own reader.
platform::LinuxPdfReader pdf_reader;

ExtractionOutcome extract(std::string_view bytes, std::string_view media_type) {
  return extract_document_text(pdf_reader, text_bytes_of(bytes), media_type);
}

// The branch is chosen at compile time by type. Complete extraction has no note, a partial one has
// its own field, and all other outcomes must have a reason. A new outcome without that field would
// not compile.
std::string note_of(const ExtractionOutcome& outcome) {
  return std::visit(
      [](const auto& variant) -> std::string {
        using V = std::decay_t<decltype(variant)>;
        if constexpr (std::is_same_v<V, Extracted>) {
          return "";
        } else if constexpr (std::is_same_v<V, PartiallyExtracted>) {
          return variant.note;
        } else {
          return variant.reason;
        }
      },
      outcome);
}

// The result refers into the outcome, so the caller must keep the outcome in a variable. For an
// outcome without passages std::get throws, which is why tests of doubtful cases assert the
// variant first.
const std::vector<ExtractedPassage>& passages_of(const ExtractionOutcome& outcome) {
  if (const auto* partial = std::get_if<PartiallyExtracted>(&outcome)) {
    return partial->passages;
  }
  return std::get<Extracted>(outcome).passages;
}

const std::string kParagraph = "Der Liefervertrag mit der Firma Berger gilt ab dem ersten Mai.";

TEST(ExtractDocumentText, PlainTextAndTables) {
  const auto markdown = extract("# Projekt Orion\n\nDer Vertrag läuft bis 2025.", "text/markdown");
  ASSERT_TRUE(std::holds_alternative<Extracted>(markdown));
  ASSERT_EQ(passages_of(markdown).size(), 1u);
  // The heading line is taken out of the text and kept only as the passage's heading.
  EXPECT_EQ(passages_of(markdown)[0].text, "Der Vertrag läuft bis 2025.");
  EXPECT_EQ(passages_of(markdown)[0].heading, "Projekt Orion");

  const auto hello = extract("Hallo", "text/plain");
  EXPECT_EQ(
      passages_of(hello),
      (std::vector<ExtractedPassage>{{std::nullopt, "Hallo", std::nullopt, std::nullopt, 0}}));
  // Empty plain text counts as completely read, with no passages. Empty bytes sent as a PDF are a
  // failure in the next test.
  const auto empty = extract("", "text/plain");
  ASSERT_TRUE(std::holds_alternative<Extracted>(empty));
  EXPECT_TRUE(passages_of(empty).empty());

  const auto csv = extract("a,b\n1,2\n", "text/csv");
  ASSERT_EQ(passages_of(csv).size(), 1u);
  EXPECT_EQ(passages_of(csv)[0].heading, "Tabelle (2 Spalten)");
  const auto tsv = extract("a\tb\n1,5\t2\n", "text/tab-separated-values");
  ASSERT_EQ(passages_of(tsv).size(), 1u);
  EXPECT_EQ(passages_of(tsv)[0].text, "a\tb\n1,5\t2");
  // A parameter after the type makes it plain text: "a,b" is then no heading of a table.
  const auto with_charset = extract("a,b\n1,2\n", "text/csv; charset=utf-8");
  ASSERT_EQ(passages_of(with_charset).size(), 1u);
  EXPECT_EQ(passages_of(with_charset)[0].heading, std::nullopt);
  EXPECT_EQ(passages_of(with_charset)[0].text, "a,b\n1,2");
}

TEST(ExtractDocumentText, NotesForWhatIsNotRead) {
  // The literal is split because a hex escape takes in every hex digit that follows, and "C" would
  // otherwise become part of it.
  const std::string invalid =
      "AB\xFF"
      "C";
  // The variant column is the position of the outcome in the variant type, so reordering its
  // alternatives breaks these cases. Here 1 is a format without a reader, 2 is content that cannot
  // be read, and 3 is text contained in pictures.
  const struct {
    std::string bytes;
    std::string media_type;
    std::size_t variant;
    std::string note;
  } cases[] = {
      {invalid, "text/plain", 2, "Die Datei ist nicht als UTF-8-Text lesbar (Position 2)."},
      {"ok,\xC3", "text/csv", 2, "Die Datei ist nicht als UTF-8-Text lesbar (Position 3)."},
      {"a,\"b\n", "text/csv", 2,
       "Die Tabelle ist fehlerhaft: ein Anführungszeichen wird nicht geschlossen, darum lässt "
       "sich nicht bestimmen, wo die Datensätze enden. Die Datei ist gespeichert und bleibt "
       "erhalten."},
      {"\x89PNG", "image/png", 3,
       "Der Text steckt in Bildern und wird per Texterkennung gelesen. Die Datei ist "
       "gespeichert und bleibt erhalten."},
      {"PK", "application/zip", 1,
       "Für das Format application/zip gibt es noch keine Texterkennung."},
      {"x", "text", 1, "Für das Format text gibt es noch keine Texterkennung."},
      {"%PDF-1.4 kaputt", "application/pdf", 2,
       "Die PDF-Datei konnte nicht gelesen werden. Sie ist gespeichert und bleibt erhalten."},
      {"", "application/pdf", 2,
       "Die PDF-Datei konnte nicht gelesen werden. Sie ist gespeichert und bleibt erhalten."},
  };
  for (const auto& c : cases) {
    const auto outcome = extract(c.bytes, c.media_type);
    EXPECT_EQ(outcome.index(), c.variant) << c.media_type;
    EXPECT_EQ(note_of(outcome), c.note) << c.media_type;
  }
}

// A program whose PDF reading module is missing keeps the file and says what is missing.
TEST(ExtractDocumentText, APdfWithoutThePdfReadingIsKeptWithTheReason) {
  // Creating the reader succeeds even though the folder does not exist; the absence shows only
  // when a document is read. The PDF itself is valid, so the note can only come from the missing
  // module.
  const auto reader = platform::pdf_reader_on_first_use("/nonexistent/mirevast");
  const std::string pdf = text_pdf({{kParagraph}});
  const auto outcome = extract_document_text(*reader, text_bytes_of(pdf), "application/pdf");
  ASSERT_TRUE(std::holds_alternative<Failed>(outcome));
  EXPECT_EQ(note_of(outcome),
            "Das PDF-Lesen dieses Programms fehlt. Die Datei ist gespeichert und bleibt erhalten.");
}

TEST(ExtractDocumentText, PdfPagesWithLittleOrNoText) {
  const std::string pdf =
      text_pdf({{kParagraph, "Er endet am dreißigsten April."}, {}, {"Seite 3"}});
  const auto outcome = extract(pdf, "application/pdf");
  ASSERT_TRUE(std::holds_alternative<PartiallyExtracted>(outcome));
  EXPECT_EQ(note_of(outcome),
            "Auf 2 von 3 Seiten steht wenig oder kein Text (ohne Text: Seite 2; nur wenig Text: "
            "Seite 3). Falls diese Seiten gescannt sind, fehlt dafür noch die Texterkennung. Der "
            "gefundene Text ist gespeichert und durchsuchbar.");
  const auto& passages = passages_of(outcome);
  ASSERT_EQ(passages.size(), 2u);
  EXPECT_EQ(passages[0].page, 1);
  EXPECT_NE(passages[0].text.find("dreißigsten April."), std::string::npos);
  // The page falls under "little text" in the note, yet its text is still kept as a passage.
  EXPECT_EQ(passages[1].text, "Seite 3");
  EXPECT_EQ(passages[1].page, 3);
  // Ordinals count passages, not pages. The empty page 2 leaves no gap, so page 3 has ordinal 1.
  EXPECT_EQ(passages[1].ordinal, 1);
  EXPECT_EQ(passages[1].extractor, std::nullopt);
}

TEST(ExtractDocumentText, PdfWholeScannedOrFullyTyped) {
  // Fourteen empty pages are more than the note lists: it names twelve and then adds "und
  // weitere". The typed page keeps its real number, 15, although it is the only one with a
  // passage.
  std::vector<PdfPage> scanned(14);
  scanned.push_back({kParagraph});
  const auto mostly_scanned = extract(text_pdf(scanned), "application/pdf");
  ASSERT_TRUE(std::holds_alternative<PartiallyExtracted>(mostly_scanned));
  EXPECT_TRUE(note_of(mostly_scanned)
                  .starts_with("Auf 14 von 15 Seiten steht wenig oder kein Text (ohne Text: Seite "
                               "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 und weitere). "));
  EXPECT_EQ(passages_of(mostly_scanned)[0].page, 15);

  const std::string no_text =
      "In dieser PDF-Datei wurde auf keiner Seite Text gefunden. Wahrscheinlich ist sie "
      "gescannt; ihre Seiten werden per Texterkennung gelesen. Die Datei ist gespeichert und "
      "bleibt erhalten.";
  // A file with two empty pages and a file with no page at all lead to the same outcome and note.
  for (const auto& pages : {std::vector<PdfPage>{{}, {}}, std::vector<PdfPage>{}}) {
    const auto outcome = extract(text_pdf(pages), "application/pdf");
    ASSERT_TRUE(std::holds_alternative<NeedsTextRecognition>(outcome));
    EXPECT_EQ(note_of(outcome), no_text);
  }

  // A heading on page 1 does not reach page 2.
  const auto typed = extract(text_pdf({{"Vertrag", "", kParagraph}, {kParagraph}, {kParagraph}}),
                             "application/pdf");
  ASSERT_TRUE(std::holds_alternative<Extracted>(typed));
  const auto& passages = passages_of(typed);
  ASSERT_EQ(passages.size(), 3u);
  EXPECT_EQ(passages[0].text, kParagraph);
  EXPECT_EQ(passages[0].heading, "Vertrag");
  EXPECT_EQ(passages[1].heading, std::nullopt);
  EXPECT_EQ(passages[1].page, 2);
  EXPECT_EQ(passages[2].page, 3);
  EXPECT_EQ(passages[2].ordinal, 2);
}

// A page whose content inflates to 80 MiB, and one that paints a form of 64 KiB fifty times
// over three levels, are not read: the typed page is, in moments.
TEST(ExtractDocumentText, PdfPagesBeyondTheirContentBudgetAreNotRead) {
  using testing::PdfObjects;
  PdfObjects objects;
  // Catalog and page tree get their numbers first, because every page refers to its parent before
  // the list of pages is known. Their contents are set at the end.
  const int catalog = objects.reserve();
  const int tree = objects.reserve();
  const int font = objects.add(
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  const auto page = [&](const std::string& resources, int content) {
    return PdfObjects::ref(objects.add("<< /Type /Page /Parent " + PdfObjects::ref(tree) +
                                       " /MediaBox [0 0 595 842] /Resources " + resources +
                                       " /Contents " + PdfObjects::ref(content) + " >>"));
  };
  const std::string typed = page(
      "<< /Font << /F1 " + PdfObjects::ref(font) + " >> >>",
      objects.add(PdfObjects::stream("", testing::text_pdf_detail::page_content({kParagraph}))));
  // Compressing the zeros twice keeps the file small while the page still inflates to 80 MiB. The
  // size of the file therefore says nothing about the work that a page causes.
  const std::string endless =
      page("<< >>", objects.add(PdfObjects::stream("/Filter [/FlateDecode /FlateDecode]",
                                                   testing::zeros_deflated_twice(80u << 20))));
  std::string fifty;
  for (int i = 0; i < 50; ++i) {
    fifty += "/X Do ";
  }
  // The innermost form consists only of spaces and draws nothing. Its cost is purely the reading
  // of 64 KiB each time it is painted.
  int painted = objects.add(
      PdfObjects::stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Filter /FlateDecode",
                         testing::deflated(std::string(64 * 1024, ' '))));
  // Each round wraps the form from the round before and paints it fifty times. The page then
  // paints the outermost form fifty times as well, so a full reading would run the innermost one
  // 50 * 50 * 50 * 50 = 6,250,000 times, about 381 GiB of content.
  for (int level = 0; level < 3; ++level) {
    painted = objects.add(PdfObjects::stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /X " +
            PdfObjects::ref(painted) + " >> >>",
        fifty));
  }
  const std::string fanned_out = page("<< /XObject << /X " + PdfObjects::ref(painted) + " >> >>",
                                      objects.add(PdfObjects::stream("", fifty)));
  objects.set(catalog, "<< /Type /Catalog /Pages " + PdfObjects::ref(tree) + " >>");
  // The order in this list fixes the page numbers: the typed page is 1, and the two oversized ones
  // are 2 and 3, as the note names them.
  objects.set(
      tree, "<< /Type /Pages /Kids [" + typed + " " + endless + " " + fanned_out + "] /Count 3 >>");

  const auto started = std::chrono::steady_clock::now();
  const auto outcome = extract(objects.file(catalog), "application/pdf");
  // The bound is wide enough for a slow machine but far below what reading both pages in full
  // would take. A steady clock is used so that a change of the system time cannot affect it.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  ASSERT_TRUE(std::holds_alternative<PartiallyExtracted>(outcome));
  // Pages over the budget get a note of their own and are not counted among those with little or
  // no text. One of them does not cost the document the text of its other pages.
  EXPECT_EQ(note_of(outcome),
            "Zu umfangreich, um gelesen zu werden: Seiten 2, 3. Der gefundene Text ist "
            "gespeichert und durchsuchbar.");
  ASSERT_EQ(passages_of(outcome).size(), 1U);
  EXPECT_EQ(passages_of(outcome)[0].page, 1);
}

TEST(PdfPageText, AmountsAndPageLists) {
  // Twenty letters or digits are the lowest amount that counts as text: ten letters and ten digits
  // reach it, and one digit fewer does not.
  EXPECT_EQ(classify_page_text("abcdefghij0123456789"), PageTextAmount::TextFound);
  EXPECT_EQ(classify_page_text("abcdefghij012345678"), PageTextAmount::LittleText);
  // Letters and numbers outside ASCII count too. Without the nine at the start only two letters
  // and ten digits would remain, twelve in all, which would be little text.
  EXPECT_EQ(classify_page_text("äöüßéèÅ²Ⅻ ab 1234567890"), PageTextAmount::TextFound);
  EXPECT_EQ(classify_page_text("12"), PageTextAmount::LittleText);
  // Punctuation and spaces do not count, so a page that has only these is treated like an empty
  // one.
  EXPECT_EQ(classify_page_text("… – ? ! ()"), PageTextAmount::NoTextFound);
  EXPECT_EQ(classify_page_text(""), PageTextAmount::NoTextFound);

  EXPECT_EQ(page_list_text({3}), "Seite 3");
  EXPECT_EQ(page_list_text({2, 5, 9}), "Seiten 2, 5, 9");
  // Twelve pages are the longest list given in full. With a thirteenth, the first twelve are
  // followed by "und weitere", and the text begins with "Seite" instead of "Seiten".
  EXPECT_EQ(page_list_text({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
            "Seiten 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12");
  EXPECT_EQ(page_list_text({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}),
            "Seite 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 und weitere");
}

}  // namespace
}  // namespace mirevast::documents
