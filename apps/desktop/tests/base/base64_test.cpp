// Base64 both ways, and the strict reader's refusals.

#include "base/base64.hpp"

#include <gtest/gtest.h>

namespace mirevast::base {
namespace {

// Encodes byte strings of each remainder modulo three, decodes the result back to the same bytes,
// and then feeds the decoder near misses that it must refuse.
TEST(Base64, EncodesTheStandardFormWithPadding) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"\xff\xfe\xfd", "//79"},
      {std::string_view("\0\0", 2), "AAA="}};
  // The two zero bytes are given with their length, since a plain literal would end at the first
  // zero.
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(base64_encode(bytes), text);
    auto decoded = base64_decode(text);
    ASSERT_TRUE(decoded) << text;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), bytes) << text;
  }
}

TEST(Base64, RefusesAnythingButTheStrictForm) {
  // "Zh==" and "Zm9=" have the right length and padding but leave unused bits set: g ends in four
  // zero bits, h does not.
  for (std::string_view text : {"Zg", "Zg=", "Zh==", "Zm9=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm-v",
                                "Zm_v", " Zm9v", "=Zm9"}) {
    EXPECT_FALSE(base64_decode(text)) << text;
  }
}

}  // namespace
}  // namespace mirevast::base
