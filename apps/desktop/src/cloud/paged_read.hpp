#pragma once
// One page of a long hosted list, with the number of rows the whole list holds: the request
// carries the range headers, the answer's "Content-Range" gives the total. The answer is not
// judged here; the caller reads its rows with parse_row_list.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/cloud_error.hpp"

namespace mirevast::cloud {

struct PostgrestPage {
  std::string body;
  int status = 0;
  std::optional<std::int64_t> total;
};

// Whether a page asks for the number of rows the whole list holds: counting makes the backend
// walk the whole list, so a read that does not show it leaves it out.
enum class PageCount { exact, none };

// Rows `from` to `from + max(limit, 1) - 1` (at the end of the index range rather than past
// it), asked as a hosted request (hosted_request.hpp), whose failure is the error.
std::expected<PostgrestPage, CloudError> fetch_postgrest_page(
    std::string_view address, std::string_view publishable_key, std::string_view access_token,
    std::string_view path, std::uint64_t from, std::uint64_t limit,
    PageCount count = PageCount::exact);

// Visible ASCII, blanks and tabs only: a header value a total may be read from.
bool is_plain_header(std::string_view value);

// The signed 64-bit number after the last "/" of a "Content-Range" value ("0-24/137" → 137);
// none for "*", a missing "/" or anything else.
std::optional<std::int64_t> read_content_range_total(std::string_view header);

}  // namespace mirevast::cloud
