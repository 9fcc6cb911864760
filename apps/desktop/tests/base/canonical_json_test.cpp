// The canonical text: member order, the escapes, and the number layout that nlohmann's writer
// does not have.

#include "base/canonical_json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mirevast::base {
namespace {

// Writes JSON values as canonical text and compares it byte for byte: numbers first, then member
// order, then string escapes. Equal values must give equal text however their members were
// ordered.
TEST(CanonicalJson, NumbersKeepHowTheyWereHeld) {
  struct Case {
    Json value;
    const char* text;
  };
  // Integers stay bare while whole doubles keep ".0". The cases turn to an exponent between 1e-5
  // and 1e-6 below, and between 1.25e15 and 1e16 above. NaN and infinity have no JSON form and
  // become null.
  for (const Case& c : {
           Case{100, "100"},
           Case{100.0, "100.0"},
           Case{-7, "-7"},
           Case{Json(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
           Case{0.5, "0.5"},
           Case{1e-5, "0.00001"},
           Case{1.5e-5, "0.000015"},
           Case{1e-6, "1e-6"},
           Case{1.5e-7, "1.5e-7"},
           Case{1e15, "1000000000000000.0"},
           Case{1.25e15, "1250000000000000.0"},
           Case{1e16, "1e+16"},
           Case{123.456, "123.456"},
           Case{0.1 + 0.2, "0.30000000000000004"},
           Case{0.0, "0.0"},
           Case{-0.0, "-0.0"},
           Case{-2.5e300, "-2.5e+300"},
           Case{std::nan(""), "null"},
           Case{std::numeric_limits<double>::infinity(), "null"},
       }) {
    EXPECT_EQ(canonical_json(c.value), c.text) << c.value.dump();
  }
  // As read: a number with a fraction or an exponent is a double, even when it is whole.
  EXPECT_EQ(canonical_json(Json::parse("[1.0, 1e2, 10]")), "[1.0,100.0,10]");
}

TEST(CanonicalJson, ObjectsSortByKeyBytesAtEveryDepthAndArraysKeepTheirOrder) {
  EXPECT_EQ(canonical_json(Json::parse(R"({"b":1,"a":{"d":[2,1],"c":null}})")),
            R"({"a":{"c":null,"d":[2,1]},"b":1})");
  // Keys are compared as bytes: "B" (0x42) comes before "a" (0x61), a prefix before the longer
  // key, and "a_b" before "ab" because the underscore (0x5F) is less than "b" (0x62).
  EXPECT_EQ(canonical_json(Json::parse(R"({"ab":0,"a_b":0,"a":0,"B":0})")),
            R"({"B":0,"a":0,"a_b":0,"ab":0})");
  EXPECT_EQ(canonical_json(Json::object()), "{}");
  EXPECT_EQ(canonical_json(Json::array()), "[]");
  EXPECT_EQ(canonical_json(Json::parse("[true,false,null]")), "[true,false,null]");
}

TEST(CanonicalJson, StringsEscapeOnlyQuotesBackslashesAndControlCharacters) {
  EXPECT_EQ(canonical_json(Json("Straße/Müller")), "\"Straße/Müller\"");
  EXPECT_EQ(canonical_json(Json("a\"b\\c")), R"("a\"b\\c")");
  EXPECT_EQ(canonical_json(Json("\b\t\n\f\r")), R"("\b\t\n\f\r")");
  // The length is given because the string starts with a zero byte. DEL (0x7f) is written as it
  // is, unlike the control characters below 0x20.
  EXPECT_EQ(canonical_json(Json(std::string("\x00\x1f\x7f", 3))), "\"\\u0000\\u001f\x7f\"");
}

}  // namespace
}  // namespace mirevast::base
