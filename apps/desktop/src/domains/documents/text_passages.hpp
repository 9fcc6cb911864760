#pragma once
// A document's text as passages: paragraphs kept together up to the passage limit, each
// passage with the nearest heading above it, so that a section is found by its title and a
// passage can be quoted on its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/documents/extraction_outcome.hpp"

namespace mirevast::documents {

// Passages numbered from 0, without page or extractor. A Markdown heading ("# …") always
// starts a section; a short single line becomes the heading only when a paragraph follows it.
std::vector<ExtractedPassage> passages_from_text(std::string_view text);

// The passages of one page's text appended to a document's list: each carries the page and
// the extractor given, and the ordinals go on from the end of the list.
void append_page_passages(std::vector<ExtractedPassage>& passages, std::string_view text,
                          std::int64_t page, const std::optional<std::string>& extractor);

// The passages of each page in turn, numbered across all pages, marked with their page and
// as recognised text; no heading carries over from one page to the next.
std::vector<ExtractedPassage> recognised_page_passages(const std::vector<RecognisedPage>& pages);

}  // namespace mirevast::documents
