#include "cloud/paged_read.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "base/utf8.hpp"
#include "cloud/hosted_request.hpp"

namespace mirevast::cloud {

namespace {

std::uint64_t last_index(std::uint64_t from, std::uint64_t limit) {
  const std::uint64_t count = std::max<std::uint64_t>(limit, 1);
  const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - from;
  return count - 1 > room ? std::numeric_limits<std::uint64_t>::max() : from + count - 1;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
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
  std::string_view number = trimmed(header.substr(slash + 1));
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
    std::string_view path, std::uint64_t from, std::uint64_t limit) {
  net::HttpRequest request;
  request.url = hosted_url(address, path);
  request.headers = {{"apikey", std::string(publishable_key)},
                     {"Authorization", "Bearer " + std::string(access_token)},
                     {"Prefer", "count=exact"},
                     {"Range-Unit", "items"},
                     {"Range", fmt::format("{}-{}", from, last_index(from, limit))}};
  request.body_limit = net::kHostedAnswerLimit;
  auto answer = net::general_http_client().send(request);
  if (!answer) {
    return std::unexpected(transport_failure(answer.error()));
  }
  PostgrestPage page{base::to_valid_utf8(answer->body), answer->status, std::nullopt};
  if (auto range = answer->header("Content-Range"); range && is_plain_header(*range)) {
    page.total = read_content_range_total(*range);
  }
  return page;
}

}  // namespace mirevast::cloud
