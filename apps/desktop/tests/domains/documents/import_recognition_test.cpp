// add_document on pictures and scanned PDFs with the real text recognition: what is read,
// stored and found, what the user is told when nothing could be read, and how recognised
// pages take their place between the pages of the text layer. Pictures are small and few:
// each recognition costs a fraction of a second.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "documents_fixture.hpp"
#include "domains/documents/document_reading.hpp"
#include "domains/documents/document_recognition.hpp"
#include "domains/documents/source_store.hpp"
#include "domains/documents/unread_pages.hpp"
#include "support/pdf_objects.hpp"
#include "support/text_pdf.hpp"
#include "support/text_pictures.hpp"

namespace mirevast::documents {
namespace {

namespace fs = std::filesystem;
using testing::image_xobject;
using testing::PdfTestPage;

// This is the whole note when each page could be read. When pages stay unread, the tests below
// expect the same sentence first and the list of those pages after it.
constexpr std::string_view kCaution =
    "Der Text wurde per Texterkennung aus einem Bild gelesen und kann Lesefehler enthalten.";
// The matrix stretches the unit square that an image is drawn in to 595 by 842 points, upright and
// not mirrored, so the picture covers the page.
constexpr std::string_view kFullPage = "q 595 0 0 842 0 0 cm /Im0 Do Q";

// Builds the arguments of add_document: the file name and the bytes as a JSON array of numbers, so
// that bytes which are not valid UTF-8 survive the way through JSON.
Json recognition_upload(std::string_view name, std::string_view bytes) {
  Json array = Json::array();
  for (const char byte : bytes) {
    // Without the cast a platform with signed char would send the byte 0xFF as -1 instead of 255.
    array.push_back(static_cast<unsigned char>(byte));
  }
  return {{"fileName", name}, {"bytes", std::move(array)}};
}

// A scanned invoice as a small JPEG: 300 dpi sized letters on a strip of the page.
std::string scan_jpeg(const std::string& title) {
  // The title stands on the first line and the amount on the second. The 1000 by 260 pixels must
  // stay equal to the size that scan_page declares for its image, so change both together, and the
  // blank picture drawn further below as well.
  return testing::jpeg_file(testing::draw_text_picture({title, "Betrag 100 EUR"}, 1000, 260, 50));
}

// A page whose whole content is one grey picture, with no text layer. The bytes in `jpeg` are
// embedded as given, so a test can also pass a blank picture or bytes that are no JPEG.
PdfTestPage scan_page(const std::string& jpeg, std::string_view filters = "/DCTDecode",
                      std::string_view content = kFullPage) {
  // The data must fit the declared filter chain. PDF filters are undone from left to right, so for
  // "[/FlateDecode /DCTDecode]" the JPEG is deflated here and comes out whole after the first
  // step.
  const std::string data = filters == "/DCTDecode" ? jpeg : testing::deflated(jpeg);
  return {std::string(content), {{"Im0", image_xobject(1000, 260, "/DeviceGray", filters, data)}}};
}

// A page with a text layer and no picture; `content_after` is appended to the finished content
// stream unchanged.
PdfTestPage typed_page(const std::vector<std::string>& lines, std::string content_after = "") {
  return {testing::text_pdf_detail::page_content(lines) + content_after,
          {},
          "/MediaBox [0 0 595 842]",
          true};
}

// Points TESSDATA_PREFIX at an empty folder for the test's life: no language data anywhere.
class NoRecognitionData {
 public:
  explicit NoRecognitionData(const fs::path& folder) : folder_(folder / "tessdata") {
    // The folder has to exist and stay empty: the variable then leads to a real place that holds
    // no language data.
    fs::create_directories(folder_);
    ::setenv("TESSDATA_PREFIX", folder_.c_str(), 1);
  }
  // The environment belongs to the whole process. Left in place, the variable would take
  // recognition away from tests that run later in the same process.
  ~NoRecognitionData() { ::unsetenv("TESSDATA_PREFIX"); }

 private:
  fs::path folder_;
};

class ImportRecognitionTest : public DocumentsTest {
 protected:
  // Imports through the add_document call and hands back the full answer. A source is expected
  // even when no text could be read, because the file is kept in that case too. The check is an
  // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  Json add(std::string_view name, const std::string& bytes) {
    const Json answer = call("add_document", recognition_upload(name, bytes));
    EXPECT_TRUE(answer.contains("source")) << answer.dump();
    return answer;
  }
  // page, extractor of each passage in ordinal order, and the ordinals themselves
  std::string passages_of(const Json& answer) {
    // Gives for example "0:1:mirevast-ocr 1:2:layer": ordinal, page and extractor of each passage.
    // A missing page shows as "-", and a missing extractor as "layer", which is how passages of
    // the text layer are marked. The subquery sorts before the rows are joined, and a document
    // without passages gives an empty string.
    return live.text(
        "SELECT coalesce(group_concat(ordinal || ':' || coalesce(page, '-') || ':' || "
        "coalesce(extractor, 'layer'), ' '), '') FROM (SELECT * FROM source_passages WHERE "
        "source_id = '" +
        answer["source"]["id"].get<std::string>() + "' ORDER BY ordinal)");
  }
};

TEST_F(ImportRecognitionTest, APictureWithTextIsReadStoredAndFound) {
  const std::string png = testing::png_file(
      testing::draw_text_picture({"Rechnung", "", "Betrag 100 EUR"}, 1240, 420, 50));
  const Json answer = add("Quittung.png", png);
  const Json& source = answer["source"];
  EXPECT_EQ(source["state"], "extracted");
  EXPECT_EQ(source["extractor"], "mirevast-ocr");
  EXPECT_EQ(source["extractorVersion"], "3");
  // The caution is stored in the error field although the state is "extracted", so a filled
  // extractionError alone does not mean that reading failed.
  EXPECT_EQ(source["extractionError"], kCaution);
  EXPECT_EQ(answer["extractionNote"], kCaution);
  EXPECT_GE(answer["passages"].get<int>(), 1);
  // IS NOT also counts rows where page or extractor is NULL; with <> the comparison would be NULL
  // and such rows would slip through. A count of 0 would hold for an empty table too, which is why
  // at least one passage is demanded just before.
  EXPECT_EQ(live.integer("SELECT count(*) FROM source_passages WHERE page IS NOT 1 OR extractor "
                         "IS NOT 'mirevast-ocr'"),
            0);

  const Json found = call("search_documents", {{"query", "rechnung"}});
  // Has to stop the test on failure, since the next lines index the first hit.
  ASSERT_EQ(found["hits"].size(), 1U) << found.dump();
  EXPECT_EQ(found["hits"][0]["recognised"], true);
  EXPECT_EQ(found["hits"][0]["page"], 1);
}

TEST_F(ImportRecognitionTest, PicturesWithoutTextOrRecognitionKeepTheirStateAndSayWhy) {
  // No lines to draw gives a blank picture: recognition runs and finds nothing, which is told
  // apart from a picture that cannot be decoded and from missing recognition. The state is the
  // same in the three cases; the note tells them apart.
  const Json white =
      add("leer.png", testing::png_file(testing::draw_text_picture({}, 400, 300, 40)));
  EXPECT_EQ(white["extractionNote"],
            "In diesem Bild wurde kein Text gefunden. Die Datei ist gespeichert und bleibt "
            "erhalten.");
  EXPECT_EQ(white["source"]["state"], "needs_text_recognition");
  EXPECT_EQ(white["source"]["extractionError"], white["extractionNote"]);
  EXPECT_EQ(white["passages"], 0);

  // The eight bytes of the PNG signature are enough for the file to count as a picture, but only
  // zeros follow, so decoding it fails.
  const std::string no_picture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(32, '\0');
  const Json broken = add("kaputt.png", no_picture);
  EXPECT_EQ(broken["extractionNote"],
            "Das Bild konnte nicht gelesen werden (0x4F435201). Die Datei ist gespeichert und "
            "bleibt erhalten.");
  EXPECT_EQ(broken["source"]["state"], "needs_text_recognition");
  EXPECT_EQ(broken["source"]["extractionError"], broken["extractionNote"]);

  // Created only now, because the blank picture above needs working recognition to reach its
  // verdict. The object needs a name: a temporary would be destroyed at the end of the statement
  // and the variable would be gone before the import.
  const NoRecognitionData none(live.data_dir());
  const Json unavailable =
      add("Beleg.png", testing::png_file(testing::draw_text_picture({"Beleg"}, 300, 100, 40)));
  const std::string note = unavailable["extractionNote"].get<std::string>();
  EXPECT_TRUE(note.starts_with("Auf diesem Gerät ist keine Texterkennung eingerichtet.")) << note;
  EXPECT_TRUE(note.ends_with("(0)")) << note;
  EXPECT_EQ(unavailable["source"]["state"], "needs_text_recognition");
  EXPECT_EQ(unavailable["source"]["extractionError"], note);
}

// A scan on page 1 before a typed page 2: the recognised passages come first and the ordinals
// run without gaps, also with the JPEG behind a Flate filter.
TEST_F(ImportRecognitionTest, AScanBeforeATypedPageIsReadIntoPageOrder) {
  const std::vector<std::string> typed = {"Lieferschein fuer die Bestellung vom Mai", "",
                                          "Alle Positionen wurden vollstaendig geliefert."};
  // The first filter string begins with "/" and the second with "[", which is how the title below
  // becomes "Rechnung A" in one round and "Rechnung B" in the other.
  for (const std::string_view filters : {"/DCTDecode", "[/FlateDecode /DCTDecode]"}) {
    const std::string pdf = testing::pdf_of_pages(
        {scan_page(scan_jpeg(std::string("Rechnung ") + (filters[0] == '/' ? "A" : "B")), filters),
         typed_page(typed)});
    const Json answer = add("Scan.pdf", pdf);
    EXPECT_EQ(answer["source"]["state"], "extracted") << filters;
    // The joined name stands for a document whose passages come from both the text layer and
    // recognition.
    EXPECT_EQ(answer["source"]["extractor"], "mirevast-text+ocr") << filters;
    EXPECT_EQ(answer["extractionNote"], kCaution) << filters;
    const std::string passages = passages_of(answer);
    EXPECT_TRUE(passages.starts_with("0:1:mirevast-ocr")) << filters << ": " << passages;
    // Ordinals start at 0, so the last one is the number of passages less one: three passages must
    // end in "2:2:layer". A gap in the numbering would make the last ordinal larger than that.
    EXPECT_TRUE(passages.ends_with(std::to_string(answer["passages"].get<int>() - 1) + ":2:layer"))
        << filters << ": " << passages;
  }
}

TEST_F(ImportRecognitionTest, AMirroredThirdScanIsNamedAsUnread) {
  // The third page uses a matrix with a negative width: x = 0 of the picture lands at 595 and x =
  // 1 at 0. The picture still fills the page but is flipped from left to right, so it is refused
  // while the two upright scans are read.
  const std::string pdf = testing::pdf_of_pages(
      {scan_page(scan_jpeg("Rechnung Nummer 1")), scan_page(scan_jpeg("Rechnung Nummer 2")),
       scan_page(scan_jpeg("Rechnung Nummer 3"), "/DCTDecode",
                 "q -595 0 0 842 595 0 cm /Im0 Do Q")});
  const Json answer = add("drei.pdf", pdf);
  EXPECT_EQ(answer["source"]["state"], "partially_extracted");
  EXPECT_EQ(answer["source"]["extractor"], "mirevast-ocr");
  EXPECT_EQ(answer["extractionNote"],
            std::string(kCaution) +
                " Nicht vollständig gelesen: Seite 3: Bild ist gedreht oder gespiegelt.");
  EXPECT_EQ(answer["source"]["extractionError"], answer["extractionNote"]);
  // A page may be split into several passages, so distinct pages are counted: pages 1 and 2 have
  // text, the mirrored page 3 left nothing.
  EXPECT_EQ(live.integer("SELECT count(DISTINCT page) FROM source_passages"), 2);
}

TEST_F(ImportRecognitionTest, PagesDrawnOnlyWithLinesLieNotAsPictures) {
  // A stroked line and a filled rectangle: neither a text layer nor an image to hand to
  // recognition. Both pages must be named, as no page gave any text.
  const PdfTestPage drawing{"0 0 m 300 300 l S 10 10 100 100 re f", {}};
  const Json answer = add("Skizze.pdf", testing::pdf_of_pages({drawing, drawing}));
  EXPECT_EQ(answer["source"]["state"], "needs_text_recognition");
  EXPECT_EQ(answer["extractionNote"],
            "Die Seiten dieser PDF-Datei liegen nicht als Bild vor, das sich auslesen lässt (Seite "
            "1: kein auslesbares Bild; Seite 2: kein auslesbares Bild). Die Datei ist gespeichert "
            "und bleibt erhalten.");
  EXPECT_EQ(answer["source"]["extractionError"], answer["extractionNote"]);
}

// A stamped page number is all the text layer of a scanned page holds: the recognised text,
// which holds more, takes its place.
TEST_F(ImportRecognitionTest, AScanWithAStampedNumberIsRecognisedAfterAll) {
  PdfTestPage stamped = scan_page(scan_jpeg("Rechnung Nummer 7"));
  // The line break separates the closing Q of the picture's content from the BT that opens the
  // stamp. The stamp sets its text in /F1, so the page also needs the typed_font flag, which
  // scan_page does not set.
  stamped.content += "\nBT /F1 9 Tf 280 20 Td (Seite 1) Tj ET";
  stamped.typed_font = true;
  const Json answer = add("gestempelt.pdf", testing::pdf_of_pages({stamped}));
  EXPECT_EQ(answer["source"]["state"], "extracted");
  EXPECT_EQ(answer["source"]["extractor"], "mirevast-ocr");
  EXPECT_EQ(answer["extractionNote"], kCaution);
  // A missing extractor marks a passage of the text layer, so 0 shows that the stamp was replaced
  // and not stored beside the recognised text.
  EXPECT_EQ(live.integer("SELECT count(*) FROM source_passages WHERE extractor IS NULL"), 0);
  EXPECT_EQ(call("search_documents", {{"query", "rechnung"}})["hits"].size(), 1U);
}

// Without recognition the typed page stays read and the note tells why the scan was not.
TEST_F(ImportRecognitionTest, WithoutRecognitionAPartlyReadPdfKeepsItsTextAndSaysWhy) {
  const NoRecognitionData none(live.data_dir());
  // The second page's image data is not a JPEG. The note must still give the missing recognition
  // as the reason and not an undecodable picture.
  const std::string pdf = testing::pdf_of_pages(
      {typed_page({"Lieferschein fuer die Bestellung vom Mai"}), scan_page("not read")});
  const Json answer = add("halb.pdf", pdf);
  EXPECT_EQ(answer["source"]["state"], "partially_extracted");
  // Without the "+ocr" ending, since recognition contributed nothing.
  EXPECT_EQ(answer["source"]["extractor"], "mirevast-text");
  const std::string note = answer["extractionNote"].get<std::string>();
  EXPECT_TRUE(note.starts_with("Auf diesem Gerät ist keine Texterkennung eingerichtet.")) << note;
  EXPECT_EQ(answer["source"]["extractionError"], note);
  EXPECT_EQ(passages_of(answer), "0:1:layer");
}

// Recognition ran and found nothing on the scanned page: the note says so, instead of the
// first reading's note that recognition is still missing.
TEST_F(ImportRecognitionTest, AScanWithoutTextBesideATypedPageIsNamed) {
  const std::string white = testing::jpeg_file(testing::draw_text_picture({}, 1000, 260, 50));
  const Json answer = add("Anlage.pdf", testing::pdf_of_pages({typed_page({"Lieferschein fuer die "
                                                                           "Bestellung vom Mai"}),
                                                               scan_page(white)}));
  EXPECT_EQ(answer["source"]["state"], "partially_extracted");
  // The caution about reading errors is absent here, because the only stored text comes from the
  // text layer of page 1.
  EXPECT_EQ(answer["extractionNote"],
            "Per Texterkennung wurde kein weiterer Text gefunden (Seite 2: kein Text erkannt). Der "
            "gefundene Text ist gespeichert und durchsuchbar.");
  EXPECT_EQ(answer["source"]["extractionError"], answer["extractionNote"]);
  EXPECT_EQ(passages_of(answer), "0:1:layer");
}

// A long scan stops at its page budget, at its time budget and once its caller is gone; every
// page it no longer reached is named with the reason.
TEST_F(ImportRecognitionTest, RecognitionStopsAtItsBudgetAndNamesThePagesLeft) {
  const std::string pdf = testing::pdf_of_pages(
      {scan_page(scan_jpeg("Rechnung Nummer 1")), scan_page(scan_jpeg("Rechnung Nummer 2"))});
  // Already true before the call, so the work counts as abandoned before its first page. The
  // budget holds only a pointer to the flag, which therefore has to outlive the calls below.
  const std::atomic<bool> gone{true};
  // The note expected when neither page was reached: each page is listed with the same reason.
  const auto both_pages = [](std::string_view phrase) {
    return "Die Seiten dieser PDF-Datei wurden nicht ausgelesen (Seite 1: " + std::string(phrase) +
           "; Seite 2: " + std::string(phrase) +
           "). Die Datei ist gespeichert und bleibt erhalten.";
  };
  struct Case {
    RecognitionBudget budget;
    std::string_view state;
    std::string note;
  };
  // Each case sets one limit and leaves the others at their defaults. One page lets page 1 be read
  // and names page 2, so the result is partial; zero seconds and the raised flag stop before page
  // 1, so no text is stored.
  const std::vector<Case> cases = {
      {{.pages = 1},
       "partially_extracted",
       std::string(kCaution) +
           " Nicht vollständig gelesen: Seite 2: Seitenlimit der Texterkennung erreicht."},
      {{.time = std::chrono::seconds(0)},
       "needs_text_recognition",
       both_pages("Zeitlimit der Texterkennung erreicht")},
      {{.abandoned = &gone}, "needs_text_recognition", both_pages("Texterkennung abgebrochen")},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A comment after the end keeps each file apart from the others.
    const std::string file = pdf + "% " + std::to_string(i) + "\n";
    // Stored directly and not through add_document, so that the reading below can be started with
    // a budget of its own. Equal bytes are held once per account, so without the differing ending
    // the later cases would get the first case's document back.
    const std::string id = store(file, "Stapel.pdf").id;
    const auto source = load_source(live.pool(), "local", id);
    ASSERT_TRUE(source);
    const auto note = read_document_text(state, "local", *source, file, cases[i].budget);
    ASSERT_TRUE(note) << i;
    // The outer result tells whether reading worked at all and the inner optional whether there is
    // a note; a missing note compares as an empty string.
    EXPECT_EQ(note->value_or(""), cases[i].note) << i;
    EXPECT_EQ(column("state", id), cases[i].state) << i;
    EXPECT_EQ(column("extraction_error", id), cases[i].note) << i;
  }
}

TEST_F(ImportRecognitionTest, AnotherAccountsDocumentIsNotRecognised) {
  // The document belongs to "cloud:other" while recognition is asked for by "local". The call must
  // fail, not succeed with nothing found, and must not write a passage.
  const std::string id = store(scan_jpeg("x"), "scan.jpg", "cloud:other").id;
  const auto refused = recognise_document_text(state, "local", id);
  ASSERT_FALSE(refused);
  EXPECT_EQ(live.integer("SELECT count(*) FROM source_passages"), 0);
}

TEST(UnreadPagesSummary, NamesSixPagesAndCountsTheRest) {
  // Nine entries go in, from page 8 down to 1 and then a second reason for page 2. The summary
  // sorts by page and keeps the first reason of a page, which leaves eight pages: six are named
  // and two counted.
  std::vector<UnreadPage> pages;
  for (std::int64_t page = 8; page >= 1; --page) {
    pages.push_back({page, "kein Text erkannt"});
  }
  pages.push_back({2, "zweiter Grund"});
  EXPECT_EQ(summarise_unread_pages(pages),
            "Seite 1: kein Text erkannt; Seite 2: kein Text erkannt; Seite 3: kein Text erkannt; "
            "Seite 4: kein Text erkannt; Seite 5: kein Text erkannt; Seite 6: kein Text erkannt; "
            "und 2 weitere");
  // Pages 8 to 3 remain, exactly as many as are named, so no rest is counted.
  pages.resize(6);
  EXPECT_FALSE(summarise_unread_pages(pages).ends_with("weitere"));
  EXPECT_EQ(summarise_unread_pages({}), "");
}

}  // namespace
}  // namespace mirevast::documents
