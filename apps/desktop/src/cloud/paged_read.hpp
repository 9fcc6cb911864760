#pragma once
// One page of a long hosted list, with the number of rows the whole list holds: the request
// carries the range headers, the answer's "Content-Range" gives the total. A page's answer is
// not judged here; the caller reads its rows with parse_row_list, or has the whole list read
// page by page with fetch_all_pages.

#include <cstdint>
#include <expected>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/record_form.hpp"
#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::cloud {

struct PostgrestPage {
  std::string body;
  int status = 0;
  std::optional<std::int64_t> total;
};

// Rows `from` to `from + max(limit, 1) - 1` (at the end of the index range rather than past
// it). The error is the HTTP client's description of a transport failure.
std::expected<PostgrestPage, std::string> fetch_postgrest_page(
    std::string_view address, std::string_view publishable_key, std::string_view access_token,
    std::string_view path, std::uint64_t from, std::uint64_t limit);

// Visible ASCII, blanks and tabs only: a header value a total may be read from.
bool is_plain_header(std::string_view value);

// The signed 64-bit number after the last "/" of a "Content-Range" value ("0-24/137" → 137);
// none for "*", a missing "/" or anything else.
std::optional<std::int64_t> read_content_range_total(std::string_view header);

// The rows a page asks for: a service's row limit is commonly this, or more.
inline constexpr std::uint64_t kPageRows = 1000;

// The answer to a request for rows past the end of the list.
inline constexpr int kRangeNotSatisfiable = 416;

// Every row of the list at `path`, in its order: pages of `page_size` rows from the first, until
// the total the answers state is reached or a page comes back empty. A service that caps its
// pages below `page_size` is followed to the end all the same. One failing page fails the list.
template <typename Row>
std::expected<std::vector<Row>, CloudError> fetch_all_pages(const CloudSettings& settings,
                                                            std::string_view access_token,
                                                            std::string_view path,
                                                            const base::RecordForm<Row>& form,
                                                            std::uint64_t page_size = kPageRows) {
  std::vector<Row> rows;
  for (;;) {
    auto page = fetch_postgrest_page(settings.supabase_url, settings.supabase_anon_key,
                                     access_token, path, rows.size(), page_size);
    if (!page) {
      return std::unexpected(unreachable(std::move(page).error()));
    }
    if (page->status == kRangeNotSatisfiable) {
      return rows;
    }
    MIREVAST_TRY(auto read, parse_row_list(page->status, page->body, form));
    if (read.empty()) {
      return rows;
    }
    rows.insert(rows.end(), std::make_move_iterator(read.begin()),
                std::make_move_iterator(read.end()));
    if (page->total && static_cast<std::int64_t>(rows.size()) >= *page->total) {
      return rows;
    }
  }
}

}  // namespace mirevast::cloud
