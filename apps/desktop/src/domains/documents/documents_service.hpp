#pragma once
// The documents' own part of the platform for the whole run: the text recognition that reads
// pictures and scanned pages. Made once by the composition root; reached as
// state.service<documents::DocumentsService>().

#include <memory>
#include <utility>

namespace mirevast::platform {
class TextRecogniser;
}

namespace mirevast::documents {

struct DocumentsService {
  explicit DocumentsService(std::shared_ptr<platform::TextRecogniser> text_recogniser = nullptr)
      : recogniser(std::move(text_recogniser)) {}

  // Reads the text in pictures; none where the platform has no text recognition.
  std::shared_ptr<platform::TextRecogniser> recogniser;
};

}  // namespace mirevast::documents
