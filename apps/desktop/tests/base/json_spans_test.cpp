// Reading a JSON text without building it: whether it is JSON, and the number that names a
// record the bounded reader refused.

#include "base/json_spans.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mirevast::base {
namespace {

TEST(JsonSpans, TellsJsonFromOtherTextWithoutALimitOnDepth) {
  EXPECT_TRUE(is_json(" [1, {\"a\": null}] "));
  EXPECT_TRUE(is_json(std::string(10'000, '[') + std::string(10'000, ']')));
  for (const char* text : {"", "[1,]", "{\"a\"}", "[1] [2]", "nul"}) {
    EXPECT_FALSE(is_json(text)) << text;
  }
}

TEST(JsonSpans, TheNumberOfARecordIsTakenOnlyWhenGivenOnceAsAWholeNumber) {
  const struct {
    std::string text;
    std::optional<std::uint64_t> id;
  } cases[] = {
      {R"({"id": 7, "symbol": "ES"})", 7},
      {R"({"payload": {"id": 1}, "id": 8})", 8},  // only at the top
      {R"([9, "evt", "ES"])", 9},                 // the record's array form
      {R"({"id": 7, "id": 8})", std::nullopt},    // given twice
      {R"({"id": -7})", std::nullopt},            // not a whole number from 0
      {R"({"id": "7"})", std::nullopt},
      {R"({"id": 7.5})", std::nullopt},
      {R"(["evt", 9])", std::nullopt},     // not in its place
      {R"({"id": 7, "payload": [[[)", 7},  // broken after it: still named
      {std::string(300, '[') + "1", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(record_number(c.text, "id", 0), c.id) << c.text;
  }
}

}  // namespace
}  // namespace mirevast::base
