#pragma once
// Reading the text in one picture, or in the part of it that is visible on a page, through the
// platform's text recognition. It never fails: the result says whether text was found, whether
// recognition is not set up on this computer, or why the picture cannot be read, each with a
// German message. German is preferred, then the user's own languages. One recognition runs at
// a time in the whole process, on the blocking pool, while the calling task waits.

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include "platform/text_recognition.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::documents {

// The visible part of a picture in fractions of its width and height, from its top-left
// corner; the whole picture is (0, 0, 1, 1).
struct VisiblePart {
  double crop_left = 0.0;
  double crop_top = 0.0;
  double crop_width = 1.0;
  double crop_height = 1.0;

  bool operator==(const VisiblePart&) const = default;
};

// At least 8 letters or digits, exactly as the engine reported them (not trimmed).
struct RecognisedText {
  std::string text;
};
// The picture was read and held fewer than 8 letters or digits.
struct NoTextRecognised {};
// No engine could be created on this computer; the message is a German sentence.
struct RecognitionUnavailable {
  std::string message;
};
// The picture could not be decoded, cut or read; the message is a German sentence.
struct RecognitionFailed {
  std::string message;
};

// The alternatives keep this order.
using RecognitionResult =
    std::variant<RecognisedText, NoTextRecognised, RecognitionUnavailable, RecognitionFailed>;

// The pixel rectangle of the visible part: never empty, always inside the picture.
platform::PixelBounds crop_bounds(const VisiblePart& part, std::uint32_t width,
                                  std::uint32_t height);

// An engine for German ("de-DE"), else for the user's languages; else the Unavailable message.
std::expected<std::unique_ptr<platform::RecognitionEngine>, std::string> create_ocr_engine(
    platform::TextRecogniser& recogniser);

// A state without text recognition answers Unavailable.
RecognitionResult recognise_image(runtime::AppState& state, std::span<const std::uint8_t> bytes,
                                  const VisiblePart& part);

}  // namespace mirevast::documents
