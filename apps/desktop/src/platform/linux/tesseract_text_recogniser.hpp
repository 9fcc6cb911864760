#pragma once
// Text recognition on Linux: Tesseract 5 engines over the installed language data (the
// TESSDATA_PREFIX folder, else the system's), Leptonica for decoding and cutting pictures.
// Both libraries stay silent: what goes wrong is told by the RecognitionCode alone.

#include "platform/text_recognition.hpp"

namespace mirevast::platform {

class TesseractTextRecogniser : public TextRecogniser {
 public:
  TesseractTextRecogniser();

  // "de-DE" and "de" both ask for German ("deu").
  EngineOutcome engine_for_language(std::string_view tag) override;
  // The languages of LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in this order.
  EngineOutcome engine_for_profile_languages() override;
  std::expected<std::unique_ptr<RecognitionPicture>, RecognitionCode> decode(
      std::span<const std::uint8_t> bytes, std::uint32_t max_side) override;
  std::expected<std::unique_ptr<RecognitionPicture>, RecognitionCode> crop(
      const RecognitionPicture& picture, PixelBounds bounds) override;
};

}  // namespace mirevast::platform
