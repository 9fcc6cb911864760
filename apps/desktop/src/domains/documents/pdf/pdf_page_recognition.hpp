#pragma once
// Reading by text recognition the pages of a PDF that its text layer left without text (or
// with only a stamped number or a few words), picture by picture, and storing what was read
// between the passages of the text layer in page order. The document's state, extractor and
// note then tell how much was read and name every page that was not, with its reason.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "domains/documents/source_error.hpp"
#include "domains/documents/source_record.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::documents {

// How far the recognition of one document may go: a page takes seconds, so a long scan is
// bounded by pages and by time, and it stops once nobody waits for it. The pages it no longer
// reaches are named unread, with the reason, beside what was read.
struct RecognitionBudget {
  std::int64_t pages = 200;
  std::chrono::steady_clock::duration time = std::chrono::minutes(10);
  const std::atomic<bool>* abandoned = nullptr;  // set once the caller is gone
};

// The note now standing for the user, or none. Of the record only its extraction error is
// used. A file that is no readable PDF gives a note and touches nothing; a failure to read or
// write the document is the error. The pages are read one at a time from the original's file,
// each picture let go before the next page, so that memory does not grow with the file.
std::expected<std::optional<std::string>, SourceError> recognise_pdf_pages(
    runtime::AppState& state, std::string_view scope, const Source& source,
    const std::filesystem::path& original, const RecognitionBudget& budget = {});

}  // namespace mirevast::documents
