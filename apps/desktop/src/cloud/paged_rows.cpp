#include "cloud/paged_rows.hpp"

#include <fmt/format.h>

namespace mirevast::cloud {

namespace {

CloudError too_many_rows(std::uint64_t rows) {
  return unexpected_response(
      fmt::format("the list holds {} rows, more than {} are not read", rows, kMostListedRows));
}

}  // namespace

std::expected<bool, CloudError> more_rows_follow(std::uint64_t received, std::uint64_t held,
                                                 std::optional<std::int64_t> total,
                                                 std::uint64_t page_rows) {
  if (total && *total > static_cast<std::int64_t>(kMostListedRows)) {
    return std::unexpected(too_many_rows(static_cast<std::uint64_t>(*total)));
  }
  if (received == 0) {
    return false;
  }
  if (total) {
    return held < static_cast<std::uint64_t>(*total);
  }
  // Without a count only a full page says that more may follow.
  if (held > kMostListedRows) {
    return std::unexpected(too_many_rows(held));
  }
  return received >= page_rows;
}

}  // namespace mirevast::cloud
