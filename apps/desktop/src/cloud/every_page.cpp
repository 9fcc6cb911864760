#include "cloud/every_page.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "cloud/hosted_request.hpp"
#include "cloud/page_keys.hpp"

namespace mirevast::cloud {

namespace {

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

}  // namespace

std::expected<ReadEnd, CloudError> read_every_page(const CloudSettings& settings,
                                                   std::string_view access_token,
                                                   std::string_view path, PageLimits limits,
                                                   const PageReader& read_page) {
  const KeyedList list = keyed_list(path);
  const std::uint64_t page_rows = std::max<std::uint64_t>(limits.page_rows, 1);
  ReadEnd end;
  const auto enough = [&] {
    end.stopped_at_most = limits.most && end.read >= *limits.most;
    return end.stopped_at_most || (end.counted && end.read >= *end.counted);
  };
  HostedRequest request;
  request.path = list.path;
  request.access_token = std::string(access_token);
  Json previous_last;
  for (bool first = true; !enough(); first = false) {
    std::uint64_t asked = page_rows;
    if (limits.most) {
      asked = std::min(asked, *limits.most - end.read);
    }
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
    if (!after) {
      return end;
    }
    request.path = list.path + "&" + *after;
  }
  return end;
}

}  // namespace mirevast::cloud
