#pragma once
// A long hosted list read whole although the service caps the rows of one answer: page after
// page by the keys of the list's order (page_keys.hpp), each page the rows after the last one
// read, until the rows the first answer counted ("Content-Range") have all come, or, where no
// count comes, until a page comes back empty. Only the first page asks for that count, since
// counting makes the backend walk the whole list. A page that comes back empty before the
// count is reached (the list shrank meanwhile) ends the read. Each page is judged as any list
// answer (hosted_rows.hpp); one that does not read fails the whole list. A window of such a
// list, the page a pager shows, is read by the same keys wherever an earlier page says where it
// starts.

#include <algorithm>
#include <cstdint>
#include <expected>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/record_form.hpp"
#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/paged_read.hpp"

namespace mirevast::cloud {

inline constexpr std::uint64_t kPageRows = 1000;

// What a page held: how many rows, and the last of them as the backend wrote it, whose keys say
// where the next page starts (and the first, for a page read from the list's end).
struct PageRows {
  std::size_t count = 0;
  Json last;
  Json first;
};

// Reads one page's status and body.
using PageReader = std::function<std::expected<PageRows, CloudError>(int, std::string_view)>;

// How many rows a page asks for, and how many the read takes at most (none: the whole list).
struct PageLimits {
  std::uint64_t page_rows = kPageRows;
  std::optional<std::uint64_t> most;
};

// How a read ended: the rows it read, and how many the first answer said the list holds.
struct ReadEnd {
  std::uint64_t read = 0;
  std::optional<std::uint64_t> counted;  // none when the backend did not say
  bool stopped_at_most = false;
  // Whether it is the list as counted (or its most rows): false when the pages ran out before
  // the rows the list was said to hold had all arrived.
  bool whole() const { return stopped_at_most || !counted || read >= *counted; }
};

std::expected<ReadEnd, CloudError> read_every_page(const CloudSettings& settings,
                                                   std::string_view access_token,
                                                   std::string_view path, PageLimits limits,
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
                                                              PageLimits limits = {}) {
  std::vector<Row> rows;
  auto read = read_every_page(
      settings, access_token, path, limits,
      [&](int status, std::string_view body) -> std::expected<PageRows, CloudError> {
        MIREVAST_TRY(Json array, read_row_array(status, body));
        MIREVAST_TRY(auto page, rows_of_array(array, body, form));
        rows.insert(rows.end(), std::make_move_iterator(page.begin()),
                    std::make_move_iterator(page.end()));
        return PageRows{page.size(), array.empty() ? Json() : std::move(array.back()), Json()};
      });
  if (!read) {
    return std::unexpected(std::move(read.error()));
  }
  if (limits.most && rows.size() > *limits.most) {
    rows.resize(*limits.most);  // a backend that sent more than each page asked for
  }
  return WholeList<Row>{std::move(rows), read->whole()};
}

template <typename Row>
std::expected<std::vector<Row>, CloudError> fetch_every_page(const CloudSettings& settings,
                                                             std::string_view access_token,
                                                             std::string_view path,
                                                             const base::RecordForm<Row>& form,
                                                             PageLimits limits = {}) {
  MIREVAST_TRY(auto counted, fetch_counted_pages(settings, access_token, path, form, limits));
  return std::move(counted.rows);
}

// Some rows of a list and the total the backend counts for the whole of it (none when it
// does not say): what a reader shows when it hands on only a page.
template <typename Row>
struct CountedRows {
  std::vector<Row> rows;
  std::optional<std::int64_t> total;
};

inline constexpr int kRangeNotSatisfiable = 416;

// Rows `offset` to `offset + limit - 1` of the path (a limit of 0 asks for one), each answer read
// by `parse` (status, body → rows); a page that starts past the end is empty, with the total
// the first answer states (asked for only with `count` exact, and only by the first request). A
// service that caps the rows of one answer below the window is asked
// again after the last row it sent, until the window is full, an answer comes back empty or the
// counted rows have all come: a page of 20 under a cap of 2 still holds 20 rows, and the next
// page starts where it ended.
template <typename Row, typename Parse>
std::expected<CountedRows<Row>, CloudError> fetch_window_rows(
    const CloudSettings& settings, std::string_view access_token, std::string_view path,
    std::uint64_t offset, std::uint64_t limit, Parse parse, PageCount count = PageCount::exact) {
  const std::uint64_t wanted = std::max<std::uint64_t>(limit, 1);
  CountedRows<Row> window;
  bool first = true;
  while (window.rows.size() < wanted) {
    const std::uint64_t at = offset + window.rows.size();
    auto page =
        fetch_postgrest_page(settings.supabase_url, settings.supabase_anon_key, access_token, path,
                             at, wanted - window.rows.size(), first ? count : PageCount::none);
    if (!page) {
      return std::unexpected(std::move(page).error());
    }
    if (first) {
      window.total = page->total;
      first = false;
    }
    if (page->status == kRangeNotSatisfiable && at > 0) {
      break;
    }
    std::expected<std::vector<Row>, CloudError> rows = parse(page->status, page->body);
    if (!rows) {
      return std::unexpected(std::move(rows).error());
    }
    if (rows->empty()) {
      break;
    }
    window.rows.insert(window.rows.end(), std::make_move_iterator(rows->begin()),
                       std::make_move_iterator(rows->end()));
    if (window.total && at + rows->size() >= static_cast<std::uint64_t>(*window.total)) {
      break;
    }
  }
  if (window.rows.size() > wanted) {
    window.rows.resize(wanted);  // a backend that sent more than the window asked for
  }
  return window;
}

// How a window of a list was read: the total the backend counts for the whole list (none when
// it does not say), and whether its rows came last first.
struct WindowRead {
  std::optional<std::int64_t> total;
  bool from_the_end = false;
};

// Rows `offset` to `offset + max(limit, 1) - 1` of the path in the order of its keys
// (page_keys.hpp), each answer handed to `read_page`, and the count of all. A page that follows
// one read before is asked for as the rows after that page's last row (page_places.hpp), a page
// nearer the end of a list counted before as the rows counted back from its end; only a page
// known by neither, or of a list whose count has changed since, is asked for by its offset.
// A service that caps the rows of one answer is asked again after the last row it sent.
std::expected<WindowRead, CloudError> read_window(const CloudSettings& settings,
                                                  std::string_view access_token,
                                                  std::string_view path, std::uint64_t offset,
                                                  std::uint64_t limit, const PageReader& read_page);

// That window with every row read by the record form, in the list's order: a page past the end
// is empty, with the total.
template <typename Row>
std::expected<CountedRows<Row>, CloudError> fetch_row_window(
    const CloudSettings& settings, std::string_view access_token, std::string_view path,
    const base::RecordForm<Row>& form, std::uint64_t offset, std::uint64_t limit) {
  std::vector<Row> rows;
  auto read =
      read_window(settings, access_token, path, offset, limit,
                  [&](int status, std::string_view body) -> std::expected<PageRows, CloudError> {
                    MIREVAST_TRY(Json array, read_row_array(status, body));
                    MIREVAST_TRY(auto page, rows_of_array(array, body, form));
                    rows.insert(rows.end(), std::make_move_iterator(page.begin()),
                                std::make_move_iterator(page.end()));
                    if (array.empty()) {
                      return PageRows{};
                    }
                    return PageRows{page.size(), array.back(), array.front()};
                  });
  if (!read) {
    return std::unexpected(std::move(read.error()));
  }
  if (const std::uint64_t wanted = std::max<std::uint64_t>(limit, 1); rows.size() > wanted) {
    rows.resize(wanted);  // a backend that sent more than the window asked for
  }
  if (read->from_the_end) {
    std::ranges::reverse(rows);
  }
  return CountedRows<Row>{std::move(rows), read->total};
}

// Rows 0 to `limit` - 1 of the path.
template <typename Row>
std::expected<CountedRows<Row>, CloudError> fetch_first_rows(const CloudSettings& settings,
                                                             std::string_view access_token,
                                                             std::string_view path,
                                                             const base::RecordForm<Row>& form,
                                                             std::uint64_t limit) {
  return fetch_row_window(settings, access_token, path, form, 0, limit);
}

}  // namespace mirevast::cloud
