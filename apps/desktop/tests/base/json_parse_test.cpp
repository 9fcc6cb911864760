// Reading outside JSON: depth-bounded, optionally refusing repeated members, and fast on wide
// objects.

#include "base/json_parse.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mirevast::base {
namespace {

// Builds JSON texts that are too deep, malformed, repetitive or very wide and checks what
// parse_json makes of them. Good text must give the same value as the standard reader, while bad
// text must give an error whose kind, and for a repeated member its name, points to the first
// fault. Refusing repeats is an option, so several texts are read both with and without it.
std::string nested(std::size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

TEST(JsonParse, NestingIsBoundedWhateverTheInput) {
  EXPECT_TRUE(parse_json(nested(kMaxJsonDepth)));
  // One level past the limit is the boundary, and 100,000 levels show that the depth of the input
  // does not decide how deep the reader goes.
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
  // "1 2" holds a complete value with more text after it, which is a syntax error as well.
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
  // The last value wins but the member keeps its first place: "a" becomes 3 and still stands
  // before "b".
  EXPECT_EQ(kept->dump(), R"({"a":3,"b":{"x":2}})");
  auto refused = parse_json(text, {.refuse_duplicate_members = true});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, JsonParseError::Kind::duplicate_member);
  // Both "x" and "a" are repeated. The second "x" comes earlier in the text than the second "a",
  // so "x" is named.
  EXPECT_EQ(refused.error().detail, "x");
  // The same name in two separate objects is no repeat.
  EXPECT_TRUE(parse_json(R"([{"a":1},{"a":2}])", {.refuse_duplicate_members = true}));
}

// Repeats are found when an object ends, yet the reading fails as if it had stopped at the first
// repeated name: before any fault written after it, and after any written before it.
TEST(JsonParse, TheFirstFaultInTheTextIsTheOneReported) {
  using Kind = JsonParseError::Kind;
  // These brackets alone reach the limit exactly. Inside an object, which counts as a level
  // itself, the last one goes past it.
  const std::string too_deep = std::string(kMaxJsonDepth, '[');
  const struct {
    std::string text;
    Kind kind;
    std::string repeated;
  } cases[] = {
      {R"({"a":1,"a":tru)", Kind::duplicate_member, "a"},
      {R"({"x":1,"x")", Kind::duplicate_member, "x"},
      {R"({"a":1,"a":)" + too_deep, Kind::duplicate_member, "a"},
      {R"({"a":1,"a":2,"b":{"x":1,"x":2}})", Kind::duplicate_member, "a"},
      {R"({"b":{"x":1,"x":2},"a":1,"a":2})", Kind::duplicate_member, "x"},
      {R"({"b":1,"a":1,"a":2,"b":2})", Kind::duplicate_member, "a"},
      {R"([{"a":1},{"b":1,"b":2}])", Kind::duplicate_member, "b"},
      {R"({"a":1,"b":x,"a":2})", Kind::syntax, ""},
      {R"({"a":)" + too_deep + R"(,"a":1})", Kind::too_deep, ""},
  };
  // In the case with "b", "a", "a", "b", the name "b" appears first but "a" is the first to be
  // repeated, so "a" is reported.
  for (const auto& [text, kind, repeated] : cases) {
    auto parsed = parse_json(text, {.refuse_duplicate_members = true});
    ASSERT_FALSE(parsed) << text;
    EXPECT_EQ(parsed.error().kind, kind) << text;
    if (kind == Kind::duplicate_member) {
      EXPECT_EQ(parsed.error().detail, repeated) << text;
    }
  }
}

TEST(JsonParse, AWideObjectKeepsEachNameOnceAtItsFirstPlace) {
  using Member = Json::object_t::value_type;
  // The closing brace is left off so that the text can be ended in two ways: with repeated
  // members, or plainly.
  std::string text = R"({"twice":1)";
  for (int i = 0; i < 1000; ++i) {
    text += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
  }
  const std::string repeated = text + R"(,"k7":"last","twice":2,"k7":"later"})";
  auto kept = parse_json(repeated);
  ASSERT_TRUE(kept);
  const auto& members = kept->get_ref<const Json::object_t&>();
  ASSERT_EQ(members.size(), 1001u);
  EXPECT_EQ(members.front(), Member("twice", 2));
  // "twice" is at index 0 and "k0" at 1, so "k7" is at 8. It holds the last of its three values.
  EXPECT_EQ(members.begin()[8], Member("k7", "later"));
  EXPECT_EQ(members.back(), Member("k999", 999));
  auto refused = parse_json(repeated, {.refuse_duplicate_members = true});
  ASSERT_FALSE(refused);
  // "k7" comes back before "twice" does, so it is the first repeat in the text.
  EXPECT_EQ(refused.error().detail, "k7");
  EXPECT_TRUE(parse_json(text + "}", {.refuse_duplicate_members = true}));
}

// How fast is measured in bench/json_parse_bench.cpp; here only that the reader gets through: the
// ordered object's own member lookup would take minutes and run into the test's time limit.
TEST(JsonParse, AWideObjectIsReadWhole) {
  std::string text = "{";
  for (int i = 0; i < 200'000; ++i) {
    text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
  }
  text += "}";
  // Refusing repeats makes the reader check all 200,000 names against each other, which is where a
  // slow lookup would show.
  auto parsed = parse_json(text, {.refuse_duplicate_members = true});
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->size(), 200'000u);
  EXPECT_EQ((*parsed)["k199999"], 0);
}

}  // namespace
}  // namespace mirevast::base
