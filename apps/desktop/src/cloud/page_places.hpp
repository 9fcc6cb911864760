#pragma once
// Where the later pages of a long hosted list start, as the reads of earlier pages found them:
// the keys of the row just before each page that came, and the number of rows the list was last
// counted to hold. A page that follows one read before is then asked for as the rows after that
// row's keys, and a page near the end from the list's end, so that the backend walks no rows in
// front of it (page_keys.hpp). Held for the process, per address and list: a list not read for
// ten minutes is forgotten, at most 16 lists are kept, and each keeps the starts of its last 256
// pages.

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.hpp"

namespace mirevast::cloud {

struct ListPlace {
  std::optional<Json> after;           // the keys of the row before the page
  std::optional<std::uint64_t> total;  // rows of the whole list, as last counted
};

// What is known of the list (its address and keyed path) at the page starting at `offset`.
ListPlace known_place(const std::string& list, std::uint64_t offset);

// The page that starts at `offset` holds the rows after `keys` (when there are any), and the
// list held `total` rows (when counted).
void remember_place(const std::string& list, std::uint64_t offset, std::optional<Json> keys,
                    std::optional<std::uint64_t> total);

}  // namespace mirevast::cloud
