#include "cloud/paged_read.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "cloud/hosted_request.hpp"

namespace mirevast::cloud {

namespace {

std::uint64_t last_index(std::uint64_t from, std::uint64_t limit) {
  const std::uint64_t count = std::max<std::uint64_t>(limit, 1);
  const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - from;
  return count - 1 > room ? std::numeric_limits<std::uint64_t>::max() : from + count - 1;
}

}  // namespace

bool is_plain_header(std::string_view value) {
  return std::ranges::all_of(value, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte < 0x7F);
  });
}

std::optional<std::int64_t> read_content_range_total(std::string_view header) {
  const auto slash = header.rfind('/');
  if (slash == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view number = base::trim_white_space(header.substr(slash + 1));
  if (number.starts_with('+')) {
    number.remove_prefix(1);
    if (number.starts_with('-')) {
      return std::nullopt;
    }
  }
  std::int64_t total = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), total);
  if (number.empty() || error != std::errc() || end != number.data() + number.size()) {
    return std::nullopt;
  }
  return total;
}

std::expected<PostgrestPage, CloudError> fetch_postgrest_page(
    std::string_view address, std::string_view publishable_key, std::string_view access_token,
    std::string_view path, std::uint64_t from, std::uint64_t limit, PageCount count) {
  HostedRequest request;
  request.path = std::string(path);
  request.access_token.emplace(access_token);
  if (count == PageCount::exact) {
    request.headers.push_back({"Prefer", "count=exact"});
  }
  request.headers.push_back({"Range-Unit", "items"});
  request.headers.push_back({"Range", fmt::format("{}-{}", from, last_index(from, limit))});
  auto answer = send_hosted_to(address, publishable_key, request);
  MIREVAST_TRY(HostedAnswer page_answer, std::move(answer));
  PostgrestPage page{std::move(page_answer.body), page_answer.status, std::nullopt};
  if (auto range = net::find_header(page_answer.headers, "Content-Range");
      range && is_plain_header(*range)) {
    page.total = read_content_range_total(*range);
  }
  return page;
}

}  // namespace mirevast::cloud
