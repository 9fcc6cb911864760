/*
 * Picks the way of recognition by media type: a PDF is handed on as a path, an image is read whole
 * and recognised in one go, and any other type keeps the note it has. Both ways find the file
 * through stored_original_path, so the folder check applies to each. For a picture the result is
 * saved either as passages with a caution or as a note alone.
 */
#include "domains/documents/document_recognition.hpp"

#include <span>

#include "base/read_file.hpp"
#include "base/try.hpp"
#include "db/managed_file.hpp"
#include "domains/documents/extracted_text_writer.hpp"
#include "domains/documents/image_recognition.hpp"
#include "domains/documents/pdf/pdf_page_recognition.hpp"
#include "domains/documents/recognition_notes.hpp"
#include "domains/documents/source_record.hpp"
#include "domains/documents/source_store.hpp"
#include "domains/documents/text_passages.hpp"
#include "platform/file_error_text.hpp"
#include "runtime/app_dirs.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::documents {

namespace {

// Gives every failure to locate or read an original the same kind; only the reason differs.
SourceError unreadable(std::string reason) {
  return {SourceError::Kind::original_unreadable, std::move(reason)};
}

}  // namespace

// Only a file directly in the originals folder is read: a stored path is never joined blindly.
std::expected<std::filesystem::path, SourceError> stored_original_path(
    const std::filesystem::path& data_dir, const Source& source) {
  // Has three outcomes handled here: a refused path with its reason, an absent file, or the path
  // to read.
  db::ManagedFileOutcome place =
      db::resolve_managed_file(data_dir, runtime::kSourcesFolder, source.stored_path);
  if (auto* refused = std::get_if<db::ManagedFileRefused>(&place)) {
    return std::unexpected(unreadable(std::move(refused->reason)));
  }
  if (std::holds_alternative<db::ManagedFileAbsent>(place)) {
    // Absence brings no error code along, so the standard one is made here and its text comes from
    // the same function as that of a failed read.
    return std::unexpected(unreadable(
        platform::file_error_text(std::make_error_code(std::errc::no_such_file_or_directory))));
  }
  // std::get throws on any other alternative, so the refused and absent cases must have returned
  // before this.
  return std::get<std::filesystem::path>(std::move(place));
}

std::expected<std::string, SourceError> read_stored_original(const std::filesystem::path& data_dir,
                                                             const Source& source) {
  MIREVAST_TRY(const std::filesystem::path file, stored_original_path(data_dir, source));
  // The file can disappear after its path was resolved, so the read reports its own error.
  auto bytes = base::read_whole_file(file);
  if (!bytes) {
    return std::unexpected(unreadable(platform::file_error_text(bytes.error())));
  }
  return std::move(*bytes);
}

namespace {

std::expected<std::optional<std::string>, SourceError> store_picture_text(db::Pool& pool,
                                                                          std::string_view scope,
                                                                          std::string_view id,
                                                                          const std::string& text) {
  // The picture counts as page 1 of a document with a single page, so its text is split into
  // passages like that of a recognised page.
  const std::vector<ExtractedPassage> passages = recognised_page_passages({{1, text}});
  // Recognised text may still yield no passage, for instance when there is nothing in it to keep;
  // then a note is stored and no passages are saved.
  if (passages.empty()) {
    return store_recognition_note(pool, scope, id, kNoTextInPicture);
  }
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(source_error(connection.error()));
  }
  MIREVAST_TRY(save_recognised_text(connection->get(), scope, id, passages, kRecognitionCaution));
  // The same caution is saved with the passages and returned, so the caller's note agrees with the
  // record.
  return std::string(kRecognitionCaution);
}

std::expected<std::optional<std::string>, SourceError> recognise_picture(
    runtime::AppState& state, std::string_view scope, std::string_view id,
    std::span<const std::uint8_t> bytes) {
  RecognitionResult result = recognise_image(state, bytes, VisiblePart{});
  db::Pool& pool = *state.pool;
  if (const auto* text = std::get_if<RecognisedText>(&result)) {
    return store_picture_text(pool, scope, id, text->text);
  }
  // Holds for an outcome that is neither text, unavailable nor failed. The view may point into
  // result, which therefore has to live until the note is stored.
  std::string_view note = kNoTextInPicture;
  if (const auto* unavailable = std::get_if<RecognitionUnavailable>(&result)) {
    note = unavailable->message;
  } else if (const auto* failed = std::get_if<RecognitionFailed>(&result)) {
    note = failed->message;
  }
  return store_recognition_note(pool, scope, id, note);
}

}  // namespace

// For a caller that has only the id: loads the record and recognises it with a default budget.
std::expected<std::optional<std::string>, SourceError> recognise_document_text(
    runtime::AppState& state, std::string_view scope, std::string_view source_id) {
  MIREVAST_TRY(const Source source, load_source(*state.pool, scope, source_id));
  return recognise_original(state, scope, source, {});
}

std::expected<std::optional<std::string>, SourceError> recognise_original(
    runtime::AppState& state, std::string_view scope, const Source& source,
    const RecognitionBudget& budget) {
  if (source.media_type == "application/pdf") {
    MIREVAST_TRY(const std::filesystem::path file, stored_original_path(state.data_dir, source));
    return recognise_pdf_pages(state, scope, source, file, budget);
  }
  if (source.media_type.starts_with("image/")) {
    // The named string keeps the bytes alive while recognition works on a span over them.
    MIREVAST_TRY(const std::string picture, read_stored_original(state.data_dir, source));
    return recognise_picture(
        state, scope, source.id,
        std::span(reinterpret_cast<const std::uint8_t*>(picture.data()), picture.size()));
  }
  // Nothing is recognised or written for other types; the note comes from the record as it was
  // passed in, so a stale record gives a stale note.
  return source.extraction_error;
}

}  // namespace mirevast::documents
