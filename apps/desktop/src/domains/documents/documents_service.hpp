#pragma once
// The documents' own part of the platform for the whole run: the text recognition that reads
// pictures and scanned pages, and the documents being read now. Made once by the composition root;
// reached as state.service<documents::DocumentsService>().

#include <memory>
#include <mutex>
#include <set>
#include <string>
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

  // By source id (documents_being_read); one document may be read twice at once.
  std::mutex reading_mutex;
  std::multiset<std::string, std::less<>> reading;
};

}  // namespace mirevast::documents
