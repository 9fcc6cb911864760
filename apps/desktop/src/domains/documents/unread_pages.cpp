/*
 * Sorts a copy of the unread pages, drops repeated page numbers and joins the rest into one line.
 */
#include "domains/documents/unread_pages.hpp"

#include <algorithm>

namespace mirevast::documents {

namespace {

constexpr std::size_t kListedUnreadPages = 6;

}  // namespace

std::string summarise_unread_pages(const std::vector<UnreadPage>& pages) {
  std::vector<UnreadPage> ordered = pages;
  // Stable, so that unique keeps the phrase that came first in the input for a repeated page.
  std::ranges::stable_sort(ordered, {}, &UnreadPage::page);
  const auto [first_repeat, end] = std::ranges::unique(ordered, {}, &UnreadPage::page);
  ordered.erase(first_repeat, end);
  std::string summary;
  for (std::size_t i = 0; i < ordered.size() && i < kListedUnreadPages; ++i) {
    summary.append(i == 0 ? "" : "; ")
        .append("Seite " + std::to_string(ordered[i].page) + ": " + ordered[i].phrase);
  }
  // Counted after repeats are gone: 8 distinct pages end in "; und 2 weitere".
  if (ordered.size() > kListedUnreadPages) {
    summary.append("; und " + std::to_string(ordered.size() - kListedUnreadPages) + " weitere");
  }
  return summary;
}

}  // namespace mirevast::documents
