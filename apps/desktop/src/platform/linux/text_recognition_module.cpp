// The text recognition module: Tesseract and Leptonica, opened at the first picture read.
#include "platform/linux/engine_entries.hpp"
#include "platform/linux/tesseract_text_recogniser.hpp"

std::shared_ptr<mirevast::platform::TextRecogniser> mirevast_text_recogniser() {
  return std::make_shared<mirevast::platform::TesseractTextRecogniser>();
}
