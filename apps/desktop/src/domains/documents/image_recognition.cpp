/*
 * Reads one picture in two stages. read_picture gets an engine, decodes, cuts and reads, and stops
 * at the first step that fails with a finished message; classified then decides whether what was
 * read is enough to count as text. recognise_image joins them and holds the process-wide lock
 * around the first stage.
 */
#include "domains/documents/image_recognition.hpp"

#include <fmt/format.h>

#include <cmath>
#include <mutex>

#include "base/word_character.hpp"
#include "domains/documents/documents_service.hpp"
#include "runtime/app_state.hpp"
#include "runtime/task_pool.hpp"

namespace mirevast::documents {

namespace {

// More than this many letters or digits make a picture one of text.
constexpr std::size_t kTooFewLetters = 7;

// Guards no data: it keeps recognitions one after another across every caller.
std::mutex& recognition_lock() {
  // A local static is made on the first call, and the language guarantees that this happens once
  // even when several threads arrive together.
  static std::mutex lock;
  return lock;
}

// Names the package that brings German recognition data on this system.
std::string unavailable_message(std::int32_t code) {
  return fmt::format(
      "Auf diesem Gerät ist keine Texterkennung eingerichtet. Die Texterkennung für Deutsch "
      "lässt sich mit dem Systempaket „tesseract-ocr-deu“ nachinstallieren. ({})",
      code);
}

std::string failed_message(platform::RecognitionCode code) {
  // The cast prints the code as its 32-bit pattern, so -1 would appear as 0xFFFFFFFF.
  return fmt::format(
      "Das Bild konnte nicht gelesen werden (0x{:08X}). Die Datei ist gespeichert und bleibt "
      "erhalten.",
      static_cast<std::uint32_t>(code));
}

bool is_whole_picture(const VisiblePart& part) {
  // A part that reaches past the edges, such as (-0.1, 0, 1.2, 1), is whole too and needs no cut.
  // NaN fails its comparison, so such a part goes on to crop_bounds.
  return part.crop_left <= 0 && part.crop_top <= 0 && part.crop_width >= 1 && part.crop_height >= 1;
}

// Negative values and NaN count as 0, values beyond the limit as the limit.
double limited(double value, double limit) {
  // The negated comparison is what catches NaN; value <= 0 would let it through to the integer
  // casts in crop_bounds, where converting it is undefined.
  if (!(value > 0)) {
    return 0;
  }
  return value > limit ? limit : value;
}

// What the engine read, or the finished message of why it read nothing.
using RawRecognition = std::variant<std::string, RecognitionUnavailable, RecognitionFailed>;

RawRecognition read_picture(platform::TextRecogniser& recogniser,
                            std::span<const std::uint8_t> bytes, const VisiblePart& part) {
  // The engine comes before the picture, so a computer without recognition answers Unavailable
  // even for a picture that cannot be decoded.
  auto engine = create_ocr_engine(recogniser);
  if (!engine) {
    return RecognitionUnavailable{std::move(engine).error()};
  }
  auto picture = recogniser.decode(bytes, platform::kLongestPictureSide);
  if (!picture) {
    return RecognitionFailed{failed_message(picture.error())};
  }
  if (!is_whole_picture(part)) {
    // The fractions are applied to the size of the decoded picture, because that is the one being
    // cut; decoding is given a limit for the longest side.
    const platform::PixelBounds bounds =
        crop_bounds(part, (*picture)->width(), (*picture)->height());
    picture = recogniser.crop(**picture, bounds);
    if (!picture) {
      return RecognitionFailed{failed_message(picture.error())};
    }
  }
  auto text = (*engine)->recognise(**picture);
  if (!text) {
    return RecognitionFailed{failed_message(text.error())};
  }
  return std::move(*text);
}

RecognitionResult classified(RawRecognition raw) {
  if (auto* unavailable = std::get_if<RecognitionUnavailable>(&raw)) {
    return std::move(*unavailable);
  }
  if (auto* failed = std::get_if<RecognitionFailed>(&raw)) {
    return std::move(*failed);
  }
  std::string& text = std::get<std::string>(raw);
  // Counting up to 8 is enough to decide, however long the text. "Rechnung" has 8 letters and is
  // text; "Seite 12" has 7 letters and digits and is not.
  if (base::count_word_characters_up_to(text, kTooFewLetters + 1) > kTooFewLetters) {
    return RecognisedText{std::move(text)};
  }
  return NoTextRecognised{};
}

}  // namespace

platform::PixelBounds crop_bounds(const VisiblePart& part, std::uint32_t width,
                                  std::uint32_t height) {
  // A size of 0 counts as 1, which keeps w - 1 and h - 1 from going negative.
  const double w = width == 0 ? 1.0 : static_cast<double>(width);
  const double h = height == 0 ? 1.0 : static_cast<double>(height);
  // Left and top round up, right and bottom round down, so pixels only partly visible stay out.
  // With width 100, left 0.255 and width 0.5, the cut runs from 26 to 75 and is 49 pixels wide.
  const double left = limited(std::ceil(part.crop_left * w), w - 1);
  const double top = limited(std::ceil(part.crop_top * h), h - 1);
  double right = limited(std::floor((part.crop_left + part.crop_width) * w), w);
  double bottom = limited(std::floor((part.crop_top + part.crop_height) * h), h);
  // A sliver may round to nothing: with width 10, left 0.51 and width 0.05, left is 6 and right is
  // 5, so right is raised to 7 and one column remains. As left is at most w - 1, left + 1 still
  // fits.
  right = std::min(std::max(right, left + 1), w);
  bottom = std::min(std::max(bottom, top + 1), h);
  return {static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
          static_cast<std::uint32_t>(right - left), static_cast<std::uint32_t>(bottom - top)};
}

std::expected<std::unique_ptr<platform::RecognitionEngine>, std::string> create_ocr_engine(
    platform::TextRecogniser& recogniser) {
  // Why German failed is dropped; the message below carries the code of the second attempt.
  if (auto german = recogniser.engine_for_language("de-DE")) {
    return std::move(*german);
  }
  auto profile = recogniser.engine_for_profile_languages();
  if (!profile) {
    return std::unexpected(unavailable_message(profile.error()));
  }
  return std::move(*profile);
}

RecognitionResult recognise_image(runtime::AppState& state, std::span<const std::uint8_t> bytes,
                                  const VisiblePart& part) {
  platform::TextRecogniser* const recogniser = state.service<DocumentsService>().recogniser.get();
  if (recogniser == nullptr) {
    return RecognitionUnavailable{unavailable_message(0)};
  }
  RawRecognition raw;
  {
    const std::lock_guard held(recognition_lock());
    // Capturing by reference holds because the call waits for the work to end. Without a task pool
    // the work runs on the calling thread.
    const auto work = [&] { return read_picture(*recogniser, bytes, part); };
    raw = state.tasks != nullptr ? state.tasks->run_blocking_and_wait(work) : work();
  }
  return classified(std::move(raw));
}

}  // namespace mirevast::documents
