#pragma once
// What reading a document's text gives: the passages to store, or the German note that says
// why nothing (or not everything) could be read. Text extraction makes it, the extracted-text
// writer stores it; recognised pages are the input of the recognition path.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mirevast::documents {

// One passage to store. An absent extractor means the document's own extractor read it out of
// the file (stored as NULL); recognised text carries "mirevast-ocr".
struct ExtractedPassage {
  std::optional<std::int64_t> page;
  std::string text;
  std::optional<std::string> heading;
  std::optional<std::string> extractor;
  std::int64_t ordinal = 0;

  bool operator==(const ExtractedPassage&) const = default;
};

struct Extracted {
  std::vector<ExtractedPassage> passages;  // may be empty (an empty text file)
};

struct Unsupported {
  std::string reason;
};

struct Failed {
  std::string reason;
};

struct NeedsTextRecognition {
  std::string reason;
};

struct PartiallyExtracted {
  std::vector<ExtractedPassage> passages;
  std::string note;  // which pages were not read
};

// The alternatives keep this order; the writer maps each to its document state.
using ExtractionOutcome =
    std::variant<Extracted, Unsupported, Failed, NeedsTextRecognition, PartiallyExtracted>;

// The text recognised on one page (a picture is page 1).
struct RecognisedPage {
  std::int64_t page = 0;
  std::string text;
};

}  // namespace mirevast::documents
