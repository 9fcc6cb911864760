#pragma once
// Where the next page of a long hosted list starts. A list is read page after page by the keys
// of its order, not by an offset: each page asks for the rows that sort after the last row of
// the page before, so that no page makes the backend walk the rows before it, and a row that
// arrives or leaves meanwhile cannot shift a page onto rows already read or past rows not read.
// The order ends in the id, so that rows of equal sort values neither repeat nor go missing
// between two pages.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace mirevast::cloud {

struct OrderKey {
  std::string column;
  bool descending = false;
  bool nulls_first = false;  // the backend's own default: last ascending, first descending
  bool never_null = false;   // the id: a row's own key holds a value
};

// A list's path made ready for paging by key, and the order it is read in.
struct KeyedList {
  std::string path;
  std::vector<OrderKey> order;
};

// The path's "order=" terms ("col.asc", "col.desc", with ".nullsfirst" or ".nullslast"), with
// "id" added last where the order does not hold it yet; a column of the order that "select="
// lacks is added to it, so that every row carries its keys. A path without an order is read by
// its id.
KeyedList keyed_list(std::string_view path);

// The same list read from its end: every key of its order turned round, its nulls with it.
KeyedList reversed_list(const KeyedList& list);

// The filter ("or=…", its value percent-encoded) of the rows that sort after `last`, a row of
// the list as the backend wrote it (a missing key counts as null); none when no row can.
std::optional<std::string> rows_after(const std::vector<OrderKey>& order, const Json& last);

// The values of the order's columns in a row (a missing one as null), all rows_after needs.
Json order_values(const std::vector<OrderKey>& order, const Json& row);

}  // namespace mirevast::cloud
