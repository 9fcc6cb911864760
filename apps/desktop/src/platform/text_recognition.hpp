#pragma once
// The operating system's text recognition, call by call: an engine for a language or for the
// user's own languages, decoding a picture file, cutting a rectangle out of it, and reading
// the text in it. Which languages are tried, which part of a picture is read and what counts
// as text are the caller's rules; this layer only carries the calls out and says by a code of
// its own why one did not work.

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace mirevast::platform {

// Why a call failed, shown to the user as eight hexadecimal digits (0x4F4352.. reads "OCR"),
// so that a report names the step that failed:
//   00000000  the call succeeded but gave nothing back
//   4F435201  the bytes are no picture the decoder reads
//   4F435202  a side of the picture is longer than the caller allows
//   4F435203  the rectangle could not be cut out of the picture
//   4F435204  the engine could not read the picture
//   4F435205  the memory ran out
//   4F435206  the engine could not be set up for a reason other than missing language data
enum class RecognitionCode : std::uint32_t {
  nothing_returned = 0x00000000,
  not_a_picture = 0x4F435201,
  picture_too_large = 0x4F435202,
  crop_failed = 0x4F435203,
  recognition_failed = 0x4F435204,
  out_of_memory = 0x4F435205,
  engine_failed = 0x4F435206,
};

// Pictures with a longer side are refused before they are decoded: their pixels alone would
// take hundreds of megabytes.
inline constexpr std::uint32_t kLongestPictureSide = 10'000;

// A rectangle of pixels, from the picture's top-left corner.
struct PixelBounds {
  std::uint32_t left = 0;
  std::uint32_t top = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool operator==(const PixelBounds&) const = default;
};

// A decoded picture, in the form the engine reads.
class RecognitionPicture {
 public:
  virtual ~RecognitionPicture() = default;
  virtual std::uint32_t width() const = 0;
  virtual std::uint32_t height() const = 0;
};

class RecognitionEngine {
 public:
  virtual ~RecognitionEngine() = default;
  // The text as UTF-8, empty when the engine found none. The picture comes from the recogniser
  // that made this engine.
  virtual std::expected<std::string, RecognitionCode> recognise(
      const RecognitionPicture& picture) = 0;
};

// An engine, or why there is none: 0 when the platform simply has none for the request, else a
// RecognitionCode as a signed number.
using EngineOutcome = std::expected<std::unique_ptr<RecognitionEngine>, std::int32_t>;

class TextRecogniser {
 public:
  virtual ~TextRecogniser() = default;

  // A language tag such as "de-DE"; none for a language without recognition data.
  virtual EngineOutcome engine_for_language(std::string_view tag) = 0;
  // The first of the user's own languages that has recognition data.
  virtual EngineOutcome engine_for_profile_languages() = 0;

  // A complete picture file (PNG, JPEG, GIF, BMP, …). A picture with a side above max_side is
  // refused by its header, before its pixels take any memory.
  virtual std::expected<std::unique_ptr<RecognitionPicture>, RecognitionCode> decode(
      std::span<const std::uint8_t> bytes, std::uint32_t max_side) = 0;
  // The bounds lie inside the picture, which comes from this recogniser's decode.
  virtual std::expected<std::unique_ptr<RecognitionPicture>, RecognitionCode> crop(
      const RecognitionPicture& picture, PixelBounds bounds) = 0;
};

}  // namespace mirevast::platform
