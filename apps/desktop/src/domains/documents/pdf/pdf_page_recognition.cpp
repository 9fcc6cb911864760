/*
 * Runs text recognition over the pages of a PDF that have no stored passages or only a thin text
 * layer, then stores the text found or a note on why there is none. The entry function gathers the
 * pages with passages and hands them to a PageVisit, whose two callbacks decide on each page and
 * recognise it. Both fill the same two lists, recognised and unread pages, and the entry function
 * picks the storing step from those lists once the visit has ended. Recognition that is
 * unavailable, or a spent budget, does not end the visit: the remaining candidate pages are still
 * listed with the reason.
 */
#include "domains/documents/pdf/pdf_page_recognition.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "base/read_file.hpp"
#include "base/try.hpp"
#include "base/word_character.hpp"
#include "db/pool.hpp"
#include "domains/documents/extracted_text_writer.hpp"
#include "domains/documents/image_recognition.hpp"
#include "domains/documents/pdf/pdf_page_images.hpp"
#include "domains/documents/pdf/pdf_text.hpp"
#include "domains/documents/recognised_passage_store.hpp"
#include "domains/documents/recognition_notes.hpp"
#include "domains/documents/source_store.hpp"
#include "domains/documents/text_passages.hpp"
#include "domains/documents/unread_pages.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::documents {

namespace {

constexpr std::string_view kTarget = "mirevast::documents";

constexpr std::string_view kUnreadableFile =
    "Diese PDF-Datei konnte nicht gelesen werden. Die Datei ist gespeichert und bleibt erhalten.";
constexpr std::string_view kNothingRecognised = "kein Text erkannt";
constexpr std::string_view kNotAvailable = "Texterkennung nicht verfügbar";
constexpr std::string_view kNoPictureLead =
    "Die Seiten dieser PDF-Datei liegen nicht als Bild vor, das sich auslesen lässt";
constexpr std::string_view kNoTextLead = "Auf den Seiten dieser PDF-Datei wurde kein Text erkannt";
constexpr std::string_view kNotReadLead = "Die Seiten dieser PDF-Datei wurden nicht ausgelesen";
constexpr std::string_view kPageLimitPhrase = "Seitenlimit der Texterkennung erreicht";
constexpr std::string_view kTimeLimitPhrase = "Zeitlimit der Texterkennung erreicht";
constexpr std::string_view kStoppedPhrase = "Texterkennung abgebrochen";

// Counts without an upper limit, because two texts are compared by their full amounts.
std::size_t letters_and_digits(std::string_view text) {
  return base::count_word_characters_up_to(text, std::numeric_limits<std::size_t>::max());
}

// A page whose text layer holds a few letters at most (a stamped page number on a scan): it is
// recognised too, and the recognised text replaces the layer's when it holds more.
struct ThinPage {
  std::size_t letters = 0;
  std::string_view phrase;  // how the page stands when recognition brings no more
};

// The text layer is read from the file in one piece, and let go before any page is recognised.
std::map<std::int64_t, ThinPage> thin_pages(platform::PdfReader& reader,
                                            const std::filesystem::path& original) {
  std::map<std::int64_t, ThinPage> thin;
  const auto file = base::read_whole_file(original);
  // A failure here is no error: without the map no page counts as thin, and the pages without
  // passages are still visited.
  if (!file) {
    return thin;
  }
  auto pages = pdf_page_texts(
      reader, std::span(reinterpret_cast<const std::uint8_t*>(file->data()), file->size()));
  if (!pages) {
    return thin;
  }
  for (const PageText& page : *pages) {
    // Pages with more text get no entry, which keeps them out of recognition if they have
    // passages.
    if (page.amount == PageTextAmount::LittleText) {
      thin[page.page] = {letters_and_digits(page.text), "nur wenig Text"};
    } else if (page.amount == PageTextAmount::NoTextFound) {
      // With zero letters, a single recognised letter or digit is already more.
      thin[page.page] = {0, "ohne Text"};
    }
  }
  return thin;
}

// The visit of the pages, one at a time: what was recognised, what stayed unread, and whether
// recognition turned out not to be set up. Once recognition stops (not set up, the budget
// spent, the caller gone) every further page is named unread with the reason.
class PageVisit {
 public:
  // The clock starts here. The thin pages are an argument, so reading the text layer is finished
  // by then and takes nothing from the time budget. The set of pages is kept by reference and must
  // outlive the visit.
  PageVisit(runtime::AppState& state, const std::set<std::int64_t>& with_passages,
            std::map<std::int64_t, ThinPage> thin, const RecognitionBudget& budget)
      : state_(state),
        with_passages_(with_passages),
        thin_(std::move(thin)),
        budget_(budget),
        deadline_(std::chrono::steady_clock::now() + budget.time) {}

  std::expected<void, platform::PdfUnread> run(const std::filesystem::path& original) {
    return visit_pdf_file_page_images(
        *state_.platform.pdf, original, [this](std::int64_t page) { return wanted(page); },
        [this](PageImageOutcome outcome) { visit(outcome); });
  }

  // Filled in the order of the visit. A page can stand in both lists: its text was read, yet
  // something on it may be missing.
  std::vector<RecognisedPage> recognised;
  std::vector<UnreadPage> unread_pages;
  // Empty unless recognition reported that it is unavailable.
  const std::string& availability() const { return availability_; }

 private:
  bool is_candidate(std::int64_t page) const {
    return !with_passages_.contains(page) || thin_.contains(page);
  }
  // Null for a page without passages even when the map has an entry for it: there is no stored
  // layer to fall back on, so the page is reported with its own reason instead of the layer's
  // phrase.
  const ThinPage* thin_layer(std::int64_t page) const {
    if (!with_passages_.contains(page)) {
      return nullptr;
    }
    const auto found = thin_.find(page);
    return found == thin_.end() ? nullptr : &found->second;
  }

  void unread(std::int64_t page, std::string_view phrase) {
    unread_pages.push_back({page, std::string(phrase)});
  }

  // Whether the page is read; a page recognition no longer reaches is named unread here.
  bool wanted(std::int64_t page) {
    // Pages that already have enough text are neither counted nor named unread.
    if (!is_candidate(page)) {
      return false;
    }
    // Checked until the first stop, so the first reason holds for all later pages. These checks
    // run between pages; a recognition under way is not interrupted here.
    if (!stopped_) {
      if (budget_.abandoned != nullptr && budget_.abandoned->load()) {
        stop(kStoppedPhrase);
      } else if (visited_ >= budget_.pages) {
        // With a budget of 2 pages, the third candidate is the first one refused.
        stop(kPageLimitPhrase);
      } else if (std::chrono::steady_clock::now() >= deadline_) {
        stop(kTimeLimitPhrase);
      }
    }
    if (stopped_) {
      unread(page, *stopped_);
      return false;
    }
    // Counted before the page is read, so a page that turns out to hold no picture uses up budget
    // too.
    ++visited_;
    return true;
  }

  // Records the reason only; wanted then names the current page unread along with those that
  // follow.
  void stop(std::string_view phrase) {
    stopped_ = std::string(phrase);
    logging::info(kTarget, "text recognition of a document stopped early",
                  {{"reason", std::string(phrase)}, {"pages_read", std::to_string(visited_)}});
  }

  void visit(const PageImageOutcome& outcome) {
    const ThinPage* thin = thin_layer(outcome.page);
    const std::string_view reason_phrase =
        outcome.reason ? page_image_phrase(*outcome.reason)
                       : page_image_phrase(PageImageReason::NoReadableImage);
    if (outcome.images.empty()) {
      // A thin page keeps its stored text, so its own phrase describes it better than the missing
      // picture.
      unread(outcome.page, thin ? thin->phrase : reason_phrase);
      return;
    }
    std::string text;
    std::optional<std::string> failure;
    for (const PageImage& image : outcome.images) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.bytes->data());
      RecognitionResult result =
          recognise_image(state_, {bytes, image.bytes->size()}, image.visible);
      if (auto* found = std::get_if<RecognisedText>(&result)) {
        // Texts of several pictures are joined in painting order with a blank line between them.
        text.append(text.empty() ? "" : "\n\n").append(found->text);
      } else if (auto* failed = std::get_if<RecognitionFailed>(&result)) {
        // The first failure is kept, and the other pictures of the page are still tried.
        failure = failure ? failure : std::move(failed->message);
      } else if (auto* unavailable = std::get_if<RecognitionUnavailable>(&result)) {
        // Text already gathered from earlier pictures of this page is dropped. Setting stopped_
        // directly makes wanted refuse all further candidates without checking the budget or
        // logging an early stop.
        availability_ = std::move(unavailable->message);
        unread(outcome.page, kNotAvailable);
        stopped_ = std::string(kNotAvailable);
        return;
      }
    }
    // A text that makes no passage counts as nothing recognised.
    const bool readable = !recognised_page_passages({{outcome.page, text}}).empty();
    // The recognised text must hold strictly more than the layer: against 3 letters, 3 recognised
    // ones leave the layer in place and 4 replace it.
    if (readable && (!thin || letters_and_digits(text) > thin->letters)) {
      recognised.push_back({outcome.page, std::move(text)});
      if (outcome.reason) {
        // The text is kept, but a page with several pictures, for example, is still listed because
        // the reading may be incomplete.
        unread_pages.push_back({outcome.page, std::string(reason_phrase)});
      }
    } else if (thin) {
      unread(outcome.page, thin->phrase);
    } else {
      // The message of a failed recognition says more than the general phrase, which remains for
      // pictures that were read without result.
      unread(outcome.page, failure ? *failure : std::string(kNothingRecognised));
    }
  }

  runtime::AppState& state_;
  const std::set<std::int64_t>& with_passages_;
  const std::map<std::int64_t, ThinPage> thin_;
  const RecognitionBudget budget_;
  const std::chrono::steady_clock::time_point deadline_;
  std::int64_t visited_ = 0;
  std::optional<std::string> stopped_;
  std::string availability_;
};

// The connection handle lives only within this function, so none is held during the long
// recognition that follows.
std::expected<std::set<std::int64_t>, SourceError> read_pages_with_passages(db::Pool& pool,
                                                                            std::string_view id) {
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(source_error(connection.error()));
  }
  auto pages = pages_with_passages(connection->get(), id);
  if (!pages) {
    return std::unexpected(source_error(pages.error()));
  }
  return std::set<std::int64_t>(pages->begin(), pages->end());
}

// Reasons are told apart by their text, so the phrase stored for a page must match
// page_image_phrase exactly. An empty list counts as true.
bool only_without_picture(const std::vector<UnreadPage>& pages) {
  return std::ranges::all_of(pages, [](const UnreadPage& page) {
    return page.phrase == page_image_phrase(PageImageReason::NoReadableImage);
  });
}

// One page that was read without result makes this false, even if the rest fell to a limit.
bool only_stopped(const std::vector<UnreadPage>& pages) {
  return std::ranges::all_of(pages, [](const UnreadPage& page) {
    return page.phrase == kPageLimitPhrase || page.phrase == kTimeLimitPhrase ||
           page.phrase == kStoppedPhrase;
  });
}

// The picture check comes first, so an empty list leads to the sentence about missing pictures.
std::string_view nothing_recognised_lead(const std::vector<UnreadPage>& pages) {
  if (only_without_picture(pages)) {
    return kNoPictureLead;
  }
  return only_stopped(pages) ? kNotReadLead : kNoTextLead;
}

// Returns the note it stored, or the error of the connection or of the save.
std::expected<std::optional<std::string>, SourceError> store_recognised(db::Pool& pool,
                                                                        std::string_view scope,
                                                                        std::string_view id,
                                                                        const PageVisit& visit) {
  const std::vector<ExtractedPassage> passages = recognised_page_passages(visit.recognised);
  const bool pages_unread = !visit.unread_pages.empty();
  // The caution opens the note in every case; the list of unread pages follows only if there are
  // any.
  std::string note(kRecognitionCaution);
  if (pages_unread) {
    note += " Nicht vollständig gelesen: " + summarise_unread_pages(visit.unread_pages) + ".";
  }
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(source_error(connection.error()));
  }
  MIREVAST_TRY(
      save_recognised_passages(connection->get(), scope, id, passages, pages_unread, note));
  return note;
}

// Nothing on any page: the document stays a picture of text, and the note says why.
std::string store_nothing_recognised(db::Pool& pool, std::string_view scope, std::string_view id,
                                     const std::vector<UnreadPage>& unread) {
  const std::string message = std::string(nothing_recognised_lead(unread)) + " (" +
                              summarise_unread_pages(unread) +
                              "). Die Datei ist gespeichert und bleibt erhalten.";
  auto connection = pool.acquire();
  // A failed connection and a failed write end in the same result, so one check covers both.
  std::expected<void, SourceError> stored =
      connection ? set_extraction_error(connection->get(), scope, id,
                                        SourceState::needs_text_recognition, message)
                 : std::unexpected(source_error(connection.error()));
  // Logged and not returned: the caller still gets the message, although the document does not
  // carry it.
  if (!stored) {
    logging::warn(kTarget, "the reason a page could not be read was not stored",
                  {{"error", describe(stored.error())}});
  }
  return message;
}

// The text layer stays; the note tells that recognition found nothing more, instead of the
// first reading's note that recognition is still missing.
std::string nothing_more_note(const std::vector<UnreadPage>& unread) {
  return "Per Texterkennung wurde kein weiterer Text gefunden (" + summarise_unread_pages(unread) +
         "). Der gefundene Text ist gespeichert und durchsuchbar.";
}

}  // namespace

// The returned text is the note for the document. An unreadable file is also reported as such a
// text, while the error channel carries SourceError.
std::expected<std::optional<std::string>, SourceError> recognise_pdf_pages(
    runtime::AppState& state, std::string_view scope, const Source& source,
    const std::filesystem::path& original, const RecognitionBudget& budget) {
  db::Pool& pool = *state.pool;
  // Run for its error alone: a source that cannot be loaded in this scope ends the call before any
  // page is read.
  MIREVAST_TRY(load_source(pool, scope, source.id));
  MIREVAST_TRY(const std::set<std::int64_t> with_passages,
               read_pages_with_passages(pool, source.id));
  // Without any passages there is no layer to compare with, so the extra reading of the whole file
  // is skipped.
  PageVisit visit(state, with_passages,
                  with_passages.empty() ? std::map<std::int64_t, ThinPage>()
                                        : thin_pages(*state.platform.pdf, original),
                  budget);
  // These notes are returned without being stored here, and whatever the visit had gathered is
  // dropped.
  if (const auto visited = visit.run(original); !visited) {
    return visited.error() == platform::PdfUnread::reading_missing ? pdf_reading_missing_note()
                                                                   : std::string(kUnreadableFile);
  }
  // Comes first so that text found before recognition became unavailable is kept; the pages after
  // it appear in the note as unread.
  if (!visit.recognised.empty()) {
    return store_recognised(pool, scope, source.id, visit);
  }
  if (!visit.availability().empty()) {
    return store_recognition_note(pool, scope, source.id, visit.availability());
  }
  // Only a document without any passages is put into the state of needing text recognition. One
  // that has some gets a note instead.
  if (with_passages.empty()) {
    return store_nothing_recognised(pool, scope, source.id, visit.unread_pages);
  }
  // No page was left unread and none brought new text, so the note the source already has is
  // returned unchanged.
  if (visit.unread_pages.empty()) {
    return source.extraction_error;
  }
  return store_recognition_note(pool, scope, source.id, nothing_more_note(visit.unread_pages));
}

}  // namespace mirevast::documents
