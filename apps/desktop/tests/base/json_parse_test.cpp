// Reading outside JSON: depth-bounded, optionally refusing repeated members, and fast on wide
// objects.

#include "base/json_parse.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mirevast::base {
namespace {

std::string nested(std::size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

TEST(JsonParse, NestingIsBoundedWhateverTheInput) {
  EXPECT_TRUE(parse_json(nested(kMaxJsonDepth)));
  for (std::size_t levels : {kMaxJsonDepth + 1, std::size_t{100'000}}) {
    auto parsed = parse_json(R"({"x":)" + nested(levels) + R"(,"y":1})");
    ASSERT_FALSE(parsed) << levels;
    EXPECT_EQ(parsed.error().kind, JsonParseError::Kind::too_deep) << levels;
  }
  EXPECT_FALSE(parse_json(nested(3), {.max_depth = 2}));
}

TEST(JsonParse, ReadsWhatTheStandardReaderReads) {
  const std::string text =
      R"({"b":[1,-2,3.5,"x",null,true],"a":{"c":{}},"u":18446744073709551615})";
  auto parsed = parse_json(text);
  ASSERT_TRUE(parsed) << describe(parsed.error());
  EXPECT_EQ(parsed->dump(), Json::parse(text).dump());  // member order kept
  for (std::string_view broken : {"", "{", "[1,]", "{\"a\" 1}", "nul", "1 2"}) {
    auto refused = parse_json(broken);
    ASSERT_FALSE(refused) << broken;
    EXPECT_EQ(refused.error().kind, JsonParseError::Kind::syntax) << broken;
  }
}

TEST(JsonParse, ARepeatedMemberIsRefusedOnlyWhenAskedAndOtherwiseTheLastCounts) {
  const std::string text = R"({"a":1,"b":{"x":1,"x":2},"a":3})";
  auto kept = parse_json(text);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->dump(), R"({"a":3,"b":{"x":2}})");
  auto refused = parse_json(text, {.refuse_duplicate_members = true});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, JsonParseError::Kind::duplicate_member);
  EXPECT_EQ(refused.error().detail, "x");
  EXPECT_TRUE(parse_json(R"([{"a":1},{"a":2}])", {.refuse_duplicate_members = true}));
}

// How fast is measured in bench/json_parse_bench.cpp; here only that the reader gets through: the
// ordered object's own member lookup would take minutes and run into the test's time limit.
TEST(JsonParse, AWideObjectIsReadWhole) {
  std::string text = "{";
  for (int i = 0; i < 200'000; ++i) {
    text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
  }
  text += "}";
  auto parsed = parse_json(text, {.refuse_duplicate_members = true});
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->size(), 200'000u);
  EXPECT_EQ((*parsed)["k199999"], 0);
}

}  // namespace
}  // namespace mirevast::base
