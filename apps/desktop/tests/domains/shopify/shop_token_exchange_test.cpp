// The seconds a refused code exchange asks to wait, read from its "Retry-After" header.

#include "domains/shopify/shop_token_exchange.hpp"

#include <gtest/gtest.h>

namespace mirevast::shopify {
namespace {

TEST(ShopRetryAfter, OnlyAPlainUnsignedNumberWithinSixtyFourBitsCounts) {
  const std::pair<std::optional<std::string_view>, std::uint64_t> cases[] = {
      {std::nullopt, 2},
      {"", 2},
      {"30", 30},
      {"+30", 30},
      {"++30", 2},
      {"-1", 2},
      {"abc", 2},
      {"3.5", 2},
      {"30 ", 2},
      {"\xd9\xa3", 2},  // an Arabic-Indic digit
      {"18446744073709551615", 18446744073709551615ULL},
      {"18446744073709551616", 2},
  };
  for (const auto& [header, seconds] : cases) {
    EXPECT_EQ(retry_after_seconds(header), seconds) << header.value_or("(none)");
  }
}

}  // namespace
}  // namespace mirevast::shopify
