#pragma once
// One page of a long list: `limit` rows from the `offset`-th on, in the list's own order, and the
// answer that carries it with the number of rows the whole list holds, so that a page can show
// "51–100 von 100.000" without reading the rest. A list command given no page answers its whole
// list, as it always has.

#include <cstdint>
#include <optional>
#include <string>

namespace mirevast::base {

// The longest page a list command answers.
inline constexpr std::uint64_t kLongestListPage = 1000;

struct ListWindow {
  std::uint64_t offset = 0;
  std::uint64_t limit = 0;
};

struct ListPageText {
  std::string items;                  // the page's rows as the text of one JSON array
  std::optional<std::int64_t> total;  // none when a hosted backend did not count them
};

// {"items": <items>, "total": <total or null>, "offset": <offset>, "limit": <limit>}.
std::string page_answer_text(const ListPageText& page, const ListWindow& window);

}  // namespace mirevast::base
