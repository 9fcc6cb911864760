#pragma once
// The pages of a PDF that text recognition could not read, each with its German phrase, and
// the summary that names them for the user: the first six pages, then how many more.

#include <cstdint>
#include <string>
#include <vector>

namespace mirevast::documents {

struct UnreadPage {
  std::int64_t page = 0;
  std::string phrase;  // German, such as "kein Text erkannt"
};

// "Seite 1: …; Seite 3: …" in page order, one item per page (its first phrase), and beyond six
// pages "; und N weitere"; empty for no pages.
std::string summarise_unread_pages(const std::vector<UnreadPage>& pages);

}  // namespace mirevast::documents
