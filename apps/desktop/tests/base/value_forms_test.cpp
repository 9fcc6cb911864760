// The text forms of the settings table: what reads as a value, what keeps the default, and the
// exact texts floats are written as.

#include "base/value_forms.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/json.hpp"

namespace mirevast::base {
namespace {

// Nothing is trimmed or folded, so "1", "yes" and "true " come out the same as "false".
TEST(ValueForms, BooleansAreTrueOnlyForLowerCaseTrue) {
  EXPECT_TRUE(read_bool_text("true"));
  for (std::string_view text : {"TRUE", "True", "1", " true", "true ", "", "false", "yes"}) {
    EXPECT_FALSE(read_bool_text(text)) << text;
  }
  EXPECT_EQ(bool_text(true), "true");
  EXPECT_EQ(bool_text(false), "false");
}

TEST(ValueForms, IntegersTakeASignAndDigitsOnly) {
  struct Case {
    std::string_view text;
    std::optional<std::int64_t> value;
  };
  // A leading plus is dropped, but no second sign may follow it: "+-5" must not end up as -5. One
  // above INT64_MAX is refused, not clamped to the largest value.
  const Case cases[] = {
      {"+12", 12},
      {"-5", -5},
      {"700", 700},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"", std::nullopt},
      {"12a", std::nullopt},
      {" 12", std::nullopt},
      {"12 ", std::nullopt},
      {"19 %", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"+-5", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"1.0", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_int64_text(c.text), c.value) << c.text;
  }
}

TEST(ValueForms, FloatsReadTheDecimalSyntaxWithoutBlanks) {
  struct Case {
    std::string_view text;
    std::optional<float> value;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Digits may be missing on one side of the point but not on both: ".5" and "5." read, "." does
  // not. Unlike the integers, a number too large is not refused: 1e39 exceeds the largest float,
  // about 3.4e38, and reads as infinity.
  const Case cases[] = {
      {"0.5", 0.5F},  {"7", 7.0F},      {"+1.5", 1.5F},  {"-2", -2.0F}, {".5", 0.5F},
      {"5.", 5.0F},   {"1e3", 1000.0F}, {"1E-2", 0.01F}, {"inf", inf},  {"Infinity", inf},
      {"-INF", -inf}, {"1e39", inf},    {"0,5", {}},     {" 0.5", {}},  {"0.5 ", {}},
      {"", {}},       {".", {}},        {"e5", {}},      {"1e", {}},    {"0x10", {}},
      {"nan(1)", {}}, {"1_0", {}},      {"+-1", {}},     {"--1", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_float_text(c.text), c.value) << c.text;
  }
  // NaN is unequal even to itself, so it cannot stand in the table, where the comparison would
  // fail.
  auto nan = read_float_text("NaN");
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(*nan));
}

TEST(ValueForms, FloatsAreWrittenShortestWithoutExponent) {
  struct Case {
    float value;
    std::string_view text;
  };
  // The digits are the fewest that still read back as the same float, padded with zeros in place
  // of an exponent. The largest float is therefore 34028235 and 31 zeros, not its exact value
  // 340282346638528859811704183484516925440.
  const Case cases[] = {
      {6.0F, "6"},
      {1.0F, "1"},
      {0.3F, "0.3"},
      {1.45F, "1.45"},
      {2.5F, "2.5"},
      {7.5F, "7.5"},
      {-0.25F, "-0.25"},
      {1e-5F, "0.00001"},
      {1e15F, "1000000000000000"},
      {0.0F, "0"},
      {-0.0F, "-0"},
      {123456.7F, "123456.7"},
      {3.4028235e38F, "340282350000000000000000000000000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(float_text(c.value), c.text);
    // Reading back cannot tell -0 from 0, since the two compare equal; the sign is held by the
    // text comparison above.
    EXPECT_EQ(read_float_text(float_text(c.value)), c.value) << c.text;
  }
}

TEST(ValueForms, FloatsInJsonKeepTheirShortFormAndAFractionalPart) {
  // Widening 0.3F straight to double would give 0.30000001192092896 in the JSON. The value has to
  // be the double nearest to the short text, 0.3.
  EXPECT_EQ(Json(float_json_value(0.3F)).dump(), "0.3");
  EXPECT_EQ(Json(float_json_value(1.45F)).dump(), "1.45");
  // Whole numbers keep ".0" here, where float_text writes just "1".
  EXPECT_EQ(Json(float_json_value(1.0F)).dump(), "1.0");
  EXPECT_EQ(Json(float_json_value(6.0F)).dump(), "6.0");
  // The JSON number reads back as the same float.
  EXPECT_EQ(static_cast<float>(Json::parse(Json(float_json_value(1e-5F)).dump()).get<double>()),
            1e-5F);
}

}  // namespace
}  // namespace mirevast::base
