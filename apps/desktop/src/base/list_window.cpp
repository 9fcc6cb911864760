/*
 * Wraps a page's rows in one JSON object with its paging numbers; the items go in unescaped, so
 * they must already be JSON text.
 */
#include "base/list_window.hpp"

#include <fmt/format.h>

#include <string>

namespace mirevast::base {

std::string page_answer_text(const ListPageText& page, const ListWindow& window) {
  return fmt::format(R"({{"items":{},"total":{},"offset":{},"limit":{}}})", page.items,
                     page.total ? std::to_string(*page.total) : "null", window.offset,
                     window.limit);
}

}  // namespace mirevast::base
