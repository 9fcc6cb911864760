/*
 * Turns the text layer of a PDF into passages and judges page by page whether that layer holds
 * enough text to count as read. extract_pdf_text drives the work: pdf_page_texts reads and grades
 * the pages, their text becomes passages, and the numbers of weak or skipped pages go into lists
 * from which the German note is built. Passages and lists together decide the outcome: failed,
 * waiting for recognition, partial or complete. Nothing is kept between calls.
 */
#include "domains/documents/pdf/pdf_text.hpp"

#include "base/word_character.hpp"
#include "domains/documents/text_passages.hpp"

namespace mirevast::documents {

namespace {

constexpr std::size_t kEnoughLetters = 20;
constexpr std::size_t kListedPages = 12;

constexpr std::string_view kUnreadable =
    "Die PDF-Datei konnte nicht gelesen werden. Sie ist gespeichert und bleibt erhalten.";
constexpr std::string_view kNoTextAnywhere =
    "In dieser PDF-Datei wurde auf keiner Seite Text gefunden. Wahrscheinlich ist sie "
    "gescannt; ihre Seiten werden per Texterkennung gelesen. Die Datei ist gespeichert und "
    "bleibt erhalten.";

// count must not exceed pages.size(), since the index is unchecked; page_list_text keeps to this
// by passing the full size or, for longer lists, kListedPages.
std::string joined_numbers(const std::vector<std::int64_t>& pages, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    out.append(i == 0 ? "" : ", ").append(std::to_string(pages[i]));
  }
  return out;
}

std::string too_large_sentence(const std::vector<std::int64_t>& too_large) {
  return "Zu umfangreich, um gelesen zu werden: " + page_list_text(too_large) + ".";
}

// With pages 2 and 5 empty and page 7 sparse out of 10, the note says "Auf 3 von 10 Seiten" and
// lists "ohne Text: Seiten 2, 5; nur wenig Text: Seite 7". Pages too large to read are not part of
// that 3; they get their own sentence.
std::string unread_pages_note(const std::vector<std::int64_t>& empty,
                              const std::vector<std::int64_t>& sparse,
                              const std::vector<std::int64_t>& too_large, std::size_t page_count) {
  std::string note;
  if (!empty.empty() || !sparse.empty()) {
    std::string parts;
    if (!empty.empty()) {
      parts = "ohne Text: " + page_list_text(empty);
    }
    if (!sparse.empty()) {
      parts.append(parts.empty() ? "" : "; ").append("nur wenig Text: " + page_list_text(sparse));
    }
    note = "Auf " + std::to_string(empty.size() + sparse.size()) + " von " +
           std::to_string(page_count) + " Seiten steht wenig oder kein Text (" + parts +
           "). Falls diese Seiten gescannt sind, fehlt dafür noch die Texterkennung. ";
  }
  if (!too_large.empty()) {
    note += too_large_sentence(too_large) + " ";
  }
  return note + "Der gefundene Text ist gespeichert und durchsuchbar.";
}

}  // namespace

std::string pdf_reading_missing_note() {
  return std::string(platform::kPdfReadingMissing) +
         " Die Datei ist gespeichert und bleibt erhalten.";
}

// A page holding just "Seite 12" has 7 letters and digits and so is LittleText: a stamped page
// number does not pass for a read page.
PageTextAmount classify_page_text(std::string_view text) {
  const std::size_t count = base::count_word_characters_up_to(text, kEnoughLetters);
  if (count == 0) {
    return PageTextAmount::NoTextFound;
  }
  return count < kEnoughLetters ? PageTextAmount::LittleText : PageTextAmount::TextFound;
}

// An empty list would leave a bare "Seiten ", so the callers here test for one first.
std::string page_list_text(const std::vector<std::int64_t>& pages) {
  if (pages.size() == 1) {
    return "Seite " + std::to_string(pages.front());
  }
  if (pages.size() <= kListedPages) {
    return "Seiten " + joined_numbers(pages, pages.size());
  }
  return "Seite " + joined_numbers(pages, kListedPages) + " und weitere";
}

std::expected<std::vector<PageText>, std::string> pdf_page_texts(
    platform::PdfReader& reader, std::span<const std::uint8_t> bytes) {
  auto layer = reader.text_layer(bytes);
  if (!layer) {
    return std::unexpected(layer.error() == platform::PdfUnread::reading_missing
                               ? pdf_reading_missing_note()
                               : std::string(kUnreadable));
  }
  std::vector<PageText> pages;
  pages.reserve(layer->size());
  for (platform::PdfLayerPage& page : *layer) {
    // The text has to be graded before the next statement moves it out. The page number is the
    // size before the push plus one, so the first page gets 0 + 1 = 1.
    const PageTextAmount amount = classify_page_text(page.text);
    pages.push_back({std::move(page.text), static_cast<std::int64_t>(pages.size()) + 1, amount,
                     page.too_large});
  }
  return pages;
}

ExtractionOutcome extract_pdf_text(platform::PdfReader& reader,
                                   std::span<const std::uint8_t> bytes) {
  auto pages = pdf_page_texts(reader, bytes);
  if (!pages) {
    return Failed{std::move(pages).error()};
  }
  std::vector<ExtractedPassage> passages;
  std::vector<std::int64_t> empty;
  std::vector<std::int64_t> sparse;
  std::vector<std::int64_t> too_large;
  for (const PageText& page : *pages) {
    // Sparse pages deliver their few words as passages too; being listed in the note does not keep
    // their text out.
    append_page_passages(passages, page.text, page.page, std::nullopt);
    // Tested before the amount, because a page that was not read would otherwise be graded by text
    // nobody looked at and be listed as empty.
    if (page.too_large) {
      too_large.push_back(page.page);
    } else if (page.amount == PageTextAmount::NoTextFound) {
      empty.push_back(page.page);
    } else if (page.amount == PageTextAmount::LittleText) {
      sparse.push_back(page.page);
    }
  }
  // Also reached by a file without pages. If a page was too large, saying that no page holds text
  // would claim more than was looked at, so the note names the skipped pages instead.
  if (passages.empty()) {
    return NeedsTextRecognition{too_large.empty()
                                    ? std::string(kNoTextAnywhere)
                                    : too_large_sentence(too_large) +
                                          " Die Datei ist gespeichert und bleibt erhalten."};
  }
  if (empty.empty() && sparse.empty() && too_large.empty()) {
    return Extracted{std::move(passages)};
  }
  std::string note = unread_pages_note(empty, sparse, too_large, pages->size());
  return PartiallyExtracted{std::move(passages), std::move(note)};
}

}  // namespace mirevast::documents
