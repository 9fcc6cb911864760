// When a paged read goes on: until the count the backend gave is reached, whatever the size of
// its pages, and never past the ceiling.

#include "cloud/paged_rows.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace mirevast::cloud {
namespace {

TEST(PagedRows, TheCountDecidesWhereAShortPageCannot) {
  constexpr auto kMost = static_cast<std::int64_t>(kMostListedRows);
  struct Case {
    std::uint64_t received;
    std::uint64_t held;
    std::optional<std::int64_t> total;
    std::optional<bool> more;  // none: refused
  };
  const Case cases[] = {
      {2, 2, 5, true},  // a backend limit below the page size
      {1, 5, 5, false},
      {0, 3, 5, false},  // the list shrank
      {1000, 1000, std::nullopt, true},
      {999, 1999, std::nullopt, false},
      {1000, kMostListedRows, kMost, false},
      {1, 1, kMost + 1, std::nullopt},
      {1000, kMostListedRows + 1000, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto more = more_rows_follow(c.received, c.held, c.total, kPageRows);
    if (c.more) {
      EXPECT_EQ(more, *c.more) << c.received << "/" << c.held;
    } else {
      ASSERT_FALSE(more) << c.received << "/" << c.held;
      EXPECT_EQ(more.error().kind, CloudError::Kind::unexpected_response);
    }
  }
}

}  // namespace
}  // namespace mirevast::cloud
