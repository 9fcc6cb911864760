/*
 * Reads long lists by key: after each answer the next request asks for the rows behind the last
 * one received, which keeps working when the service sends fewer rows than asked.
 * `read_every_page` repeats this to the end of the list or its limit. `read_window` reads one page
 * through `read_stretch`, choosing its starting point from places that earlier calls stored with
 * `remember_page`. Rows go straight to the caller's `PageReader`; the code here keeps only counts
 * and boundary rows.
 */
#include "cloud/every_page.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "cloud/hosted_request.hpp"
#include "cloud/page_keys.hpp"
#include "cloud/page_places.hpp"

namespace mirevast::cloud {

namespace {

// No header, an unreadable one or a negative total all give none; the whole-list read then goes on
// until a page brings nothing new.
std::optional<std::uint64_t> counted_rows(const HostedAnswer& answer) {
  const auto header = net::find_header(answer.headers, "Content-Range");
  if (!header || !is_plain_header(*header)) {
    return std::nullopt;
  }
  const auto total = read_content_range_total(*header);
  if (!total || *total < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(*total);
}

// Up to `wanted` rows of a keyed list from row `skip` of those after the row `after` (of all
// when none), the first answer counting them: it must count `expected` where that is given.
struct Stretch {
  // Held by reference, so the list must outlive the stretch; `read_window` keeps it in a local.
  const KeyedList& list;
  std::optional<Json> after;
  std::uint64_t skip = 0;
  std::uint64_t wanted = 1;
  std::optional<std::uint64_t> expected;
};

struct StretchRead {
  std::uint64_t read = 0;
  std::optional<std::int64_t> counted;
  bool count_changed = false;  // the first answer counted otherwise; no row was read
  Json first;
  Json last;
};

// Only the first request uses the offset and asks for a count; later ones start at 0 behind the
// last row. With `skip` 40, `wanted` 20 and a service cap of 8, it asks for 20 rows from 40, then
// 12 and then 4 from 0, each time behind the last row received.
std::expected<StretchRead, CloudError> read_stretch(const CloudSettings& settings,
                                                    std::string_view access_token,
                                                    const Stretch& stretch,
                                                    const PageReader& read_page) {
  StretchRead result;
  std::optional<Json> after = stretch.after;
  for (bool first = true; result.read < stretch.wanted; first = false) {
    std::string path = stretch.list.path;
    if (after) {
      const auto filter = rows_after(stretch.list.order, *after);
      if (!filter) {
        break;
      }
      path += "&" + *filter;
    }
    const std::uint64_t from = first ? stretch.skip : 0;
    MIREVAST_TRY(const PostgrestPage page,
                 fetch_postgrest_page(settings.supabase_url, settings.supabase_anon_key,
                                      access_token, path, from, stretch.wanted - result.read,
                                      first ? PageCount::exact : PageCount::none));
    if (first) {
      result.counted = page.total;
      // Checked before `read_page` sees the body: the reader may already collect rows, and the
      // caller reads the window again by another route. An answer without a count differs from the
      // expected one too.
      if (stretch.expected && page.total != static_cast<std::int64_t>(*stretch.expected)) {
        result.count_changed = true;
        return result;
      }
    }
    // The start lies past the end of the list, which is an empty page and no error. The same
    // status at offset 0 goes to `read_page` to be judged.
    if (page.status == kRangeNotSatisfiable && from > 0) {
      break;
    }
    MIREVAST_TRY(PageRows rows, read_page(page.status, page.body));
    if (rows.count == 0) {
      break;
    }
    if (result.read == 0) {
      result.first = std::move(rows.first);
    }
    result.read += rows.count;
    result.last = std::move(rows.last);
    // The first answer counted the skipped rows too, so they are added here: with `skip` 40, 5
    // rows read and 45 counted, the read ends without a further request.
    if (result.counted &&
        stretch.skip + result.read >= static_cast<std::uint64_t>(*result.counted)) {
      break;
    }
    after = result.last;
  }
  return result;
}

std::optional<std::uint64_t> as_count(std::optional<std::int64_t> total) {
  return total && *total >= 0 ? std::optional(static_cast<std::uint64_t>(*total)) : std::nullopt;
}

// What a page that came says of the list: where the page after it starts, and its count.
void remember_page(const std::string& list, const KeyedList& keyed, std::uint64_t next,
                   const StretchRead& read, const Json& last_row,
                   std::optional<std::uint64_t> total) {
  // Without a row there are no key values to continue from, so only the position and the count are
  // passed on.
  remember_place(list, next,
                 read.read > 0 ? std::optional(order_values(keyed.order, last_row)) : std::nullopt,
                 total);
}

// Stops at the largest value, so a huge limit cannot wrap the end of a window round to a small
// number.
std::uint64_t added(std::uint64_t a, std::uint64_t b) {
  return b > std::numeric_limits<std::uint64_t>::max() - a
             ? std::numeric_limits<std::uint64_t>::max()
             : a + b;
}

}  // namespace

std::expected<WindowRead, CloudError> read_window(const CloudSettings& settings,
                                                  std::string_view access_token,
                                                  std::string_view path, std::uint64_t offset,
                                                  std::uint64_t limit,
                                                  const PageReader& read_page) {
  const KeyedList list = keyed_list(path);
  const std::uint64_t wanted = std::max<std::uint64_t>(limit, 1);
  // The backend's address is part of the name, so equal paths on two backends do not share places.
  const std::string known_as = settings.supabase_url + " " + list.path;
  const ListPlace place = offset == 0 ? ListPlace{} : known_place(known_as, offset);
  WindowRead window;
  if (place.after) {
    MIREVAST_TRY(
        const StretchRead read,
        read_stretch(settings, access_token, {list, place.after, 0, wanted, {}}, read_page));
    // Counted are the rows after the page before.
    if (read.counted) {
      // With `offset` 40 and 5 rows counted behind it, the total is 45.
      window.total = static_cast<std::int64_t>(offset) + *read.counted;
    }
    remember_page(known_as, list, added(offset, read.read), read, read.last,
                  as_count(window.total));
    return window;
  }
  // Taken when no more rows remain from `offset` on than lie before it. With a total of 100,
  // `offset` 60 and 20 wanted, `end` is 80: the reversed list skips 20 rows and yields rows 79
  // down to 60. At `offset` 90 only 10 are asked for.
  if (place.total && offset < *place.total && *place.total - offset <= offset) {
    const std::uint64_t end = std::min(added(offset, wanted), *place.total);
    const KeyedList from_end = reversed_list(list);
    MIREVAST_TRY(const StretchRead read, read_stretch(settings, access_token,
                                                      {from_end, std::nullopt, *place.total - end,
                                                       end - offset, place.total},
                                                      read_page));
    // A changed count makes the distance from the end wrong; no row has been handed on yet, so the
    // read by offset below can start afresh.
    if (!read.count_changed) {
      window.total = read.counted;
      window.from_the_end = true;
      // The first row that came is the page's last.
      remember_page(known_as, list, end, read, read.first, place.total);
      return window;
    }
  }
  MIREVAST_TRY(
      const StretchRead read,
      read_stretch(settings, access_token, {list, std::nullopt, offset, wanted, {}}, read_page));
  window.total = read.counted;
  remember_page(known_as, list, added(offset, read.read), read, read.last, as_count(read.counted));
  return window;
}

std::expected<ReadEnd, CloudError> read_every_page(const CloudSettings& settings,
                                                   std::string_view access_token,
                                                   std::string_view path, PageLimits limits,
                                                   const PageReader& read_page) {
  const KeyedList list = keyed_list(path);
  const std::uint64_t page_rows = std::max<std::uint64_t>(limits.page_rows, 1);
  ReadEnd end;
  // Also records why the read stopped, and runs before each request: a `most` of 0 sends none.
  const auto enough = [&] {
    end.stopped_at_most = limits.most && end.read >= *limits.most;
    return end.stopped_at_most || (end.counted && end.read >= *end.counted);
  };
  HostedRequest request;
  request.path = list.path;
  request.access_token.emplace(access_token);
  Json previous_last;
  for (bool first = true; !enough(); first = false) {
    std::uint64_t asked = page_rows;
    if (limits.most) {
      asked = std::min(asked, *limits.most - end.read);
    }
    // The range starts at 0 each time because the key filter in the path moves the start. `enough`
    // was false, so `asked` is at least 1 and the subtraction cannot wrap. With 1000 rows a page
    // and a `most` of 2500, full pages ask for 0-999 twice, then 0-499.
    request.headers = {{"Range-Unit", "items"}, {"Range", "0-" + std::to_string(asked - 1)}};
    if (first) {
      // Counting walks the whole list in the backend: once is enough.
      request.headers.push_back({"Prefer", "count=exact"});
    }
    MIREVAST_TRY(const HostedAnswer answer, send_hosted(settings, request));
    MIREVAST_TRY(PageRows page, read_page(answer.status, answer.body));
    if (first) {
      end.counted = counted_rows(answer);
    }
    end.read += page.count;
    // A backend that answered the same rows again would otherwise be asked for ever.
    if (page.count == 0 || page.last == previous_last) {
      return end;
    }
    previous_last = std::move(page.last);
    const auto after = rows_after(list.order, previous_last);
    // Without a filter for the next page the read ends here; `whole()` tells from the count
    // whether rows are outstanding.
    if (!after) {
      return end;
    }
    // Built from `list.path`, not from the previous request, so that each key filter replaces the
    // last one.
    request.path = list.path + "&" + *after;
  }
  return end;
}

}  // namespace mirevast::cloud
