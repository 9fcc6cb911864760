#pragma once
// A whole list of hosted rows, read page by page. A backend answers at most its row limit per
// request, so one request can come back short without saying so; asking for the count with
// each page and reading on from where the last page ended until the count is reached gives
// every row. The list has a ceiling: a count beyond it is refused rather than read.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/record_form.hpp"
#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/paged_read.hpp"

namespace mirevast::cloud {

inline constexpr std::uint64_t kPageRows = 1'000;
inline constexpr std::uint64_t kMostListedRows = 1'000'000;
inline constexpr int kRangeNotSatisfiable = 416;

// Whether the read goes on after a page of `received` rows, `held` rows in all so far; a count
// beyond kMostListedRows is unexpected_response.
std::expected<bool, CloudError> more_rows_follow(std::uint64_t received, std::uint64_t held,
                                                 std::optional<std::int64_t> total,
                                                 std::uint64_t page_rows);

// Every row of the GET of `path` (with its filters and order), in the backend's order.
template <typename Row>
std::expected<std::vector<Row>, CloudError> fetch_all_rows(const CloudSettings& settings,
                                                           std::string_view access_token,
                                                           std::string_view path,
                                                           const base::RecordForm<Row>& form,
                                                           std::uint64_t page_rows = kPageRows) {
  std::vector<Row> rows;
  for (;;) {
    auto page = fetch_postgrest_page(settings.supabase_url, settings.supabase_anon_key,
                                     access_token, path, rows.size(), page_rows);
    if (!page) {
      return std::unexpected(unreachable(std::move(page).error()));
    }
    // The list shrank under a later page: what was read is all there is now.
    if (page->status == kRangeNotSatisfiable && !rows.empty()) {
      return rows;
    }
    MIREVAST_TRY(std::vector<Row> received, parse_row_list(page->status, page->body, form));
    const std::uint64_t count = received.size();
    std::move(received.begin(), received.end(), std::back_inserter(rows));
    MIREVAST_TRY(const bool more, more_rows_follow(count, rows.size(), page->total, page_rows));
    if (!more) {
      return rows;
    }
  }
}

}  // namespace mirevast::cloud
