#pragma once
// A long hosted list read whole although the service caps the rows of one answer: page after
// page up to the total the answers count ("Content-Range"), or, where no total comes, until a
// page brings fewer rows than asked. A page past the end of a list that shrank meanwhile ends
// the read. Each page is judged as any list answer (hosted_rows.hpp); one that does not read
// fails the whole list.

#include <cstdint>
#include <expected>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "base/record_form.hpp"
#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/paged_read.hpp"

namespace mirevast::cloud {

inline constexpr std::uint64_t kPageRows = 1000;

// Reads one page's status and body, answers how many rows it held.
using PageReader = std::function<std::expected<std::size_t, CloudError>(int, std::string_view)>;

// Whether the read reached the end the answers counted: false when the pages ran out (an empty
// page, a refused range) before the rows the list was said to hold had all arrived.
std::expected<bool, CloudError> read_every_page(const CloudSettings& settings,
                                                std::string_view access_token,
                                                std::string_view path, std::uint64_t page_rows,
                                                const PageReader& read_page);

// The rows read, and whether they are the whole list as the answers counted it.
template <typename Row>
struct WholeList {
  std::vector<Row> rows;
  bool complete = true;
};

template <typename Row>
std::expected<WholeList<Row>, CloudError> fetch_counted_pages(const CloudSettings& settings,
                                                              std::string_view access_token,
                                                              std::string_view path,
                                                              const base::RecordForm<Row>& form,
                                                              std::uint64_t page_rows = kPageRows) {
  std::vector<Row> rows;
  auto read = read_every_page(
      settings, access_token, path, page_rows,
      [&](int status, std::string_view body) -> std::expected<std::size_t, CloudError> {
        MIREVAST_TRY(auto page, parse_row_list(status, body, form));
        rows.insert(rows.end(), std::make_move_iterator(page.begin()),
                    std::make_move_iterator(page.end()));
        return page.size();
      });
  if (!read) {
    return std::unexpected(std::move(read.error()));
  }
  return WholeList<Row>{std::move(rows), *read};
}

template <typename Row>
std::expected<std::vector<Row>, CloudError> fetch_every_page(const CloudSettings& settings,
                                                             std::string_view access_token,
                                                             std::string_view path,
                                                             const base::RecordForm<Row>& form,
                                                             std::uint64_t page_rows = kPageRows) {
  MIREVAST_TRY(auto counted, fetch_counted_pages(settings, access_token, path, form, page_rows));
  return std::move(counted.rows);
}

// The first rows of a list and the total the backend counts for the whole of it (none when it
// does not say): what a reader shows when it hands on only the beginning.
template <typename Row>
struct CountedRows {
  std::vector<Row> rows;
  std::optional<std::int64_t> total;
};

// Rows 0 to `limit` - 1 of the path, judged as any list answer.
template <typename Row>
std::expected<CountedRows<Row>, CloudError> fetch_first_rows(const CloudSettings& settings,
                                                             std::string_view access_token,
                                                             std::string_view path,
                                                             const base::RecordForm<Row>& form,
                                                             std::uint64_t limit) {
  auto page = fetch_postgrest_page(settings.supabase_url, settings.supabase_anon_key, access_token,
                                   path, 0, limit);
  if (!page) {
    return std::unexpected(std::move(page).error());
  }
  MIREVAST_TRY(auto rows, parse_row_list(page->status, page->body, form));
  return CountedRows<Row>{std::move(rows), page->total};
}

}  // namespace mirevast::cloud
