#pragma once
// One page of a long list as a read tool answers it: 50 entries a page, at most page 20, a
// count sentence that says what part of the list this is, and the page sentence that tells the
// model how to ask for the next one (or that there is none).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "tools/tool_outcome.hpp"

namespace mirevast::tools {

inline constexpr std::int64_t kListPageSize = 50;
inline constexpr std::int64_t kLastListPage = 20;

// The "page" argument: a non-negative whole number, 0 taken as 1 and past 20 as 20; anything
// else is page 1.
std::int64_t list_page_argument(const Json& arguments);

// The German sentence on how many entries there are and which of them are shown.
std::string count_sentence(bool count_exact, std::int64_t count, std::string_view noun,
                           std::int64_t offset, std::size_t shown);

struct PagedList {
  std::string_view noun;   // "Kund(e/en)"
  std::string_view store;  // "shop", "local", "cloud"
  bool count_exact = true;
  std::int64_t count = 0;
  std::int64_t page = 1;
  std::vector<Json> items;
};

// The evidence's members in alphabetical order, `extra`'s among them.
ToolOutcome paged_list_outcome(PagedList list, const Json& extra = Json::object());

}  // namespace mirevast::tools
