// The JSON reader's complaints show a refused text only in part, so a huge argument never comes
// back whole in a refusal.

#include "base/record_json.hpp"

#include <gtest/gtest.h>

#include <array>

#include "base/json.hpp"
#include "support/repeated_text.hpp"

namespace mirevast::base {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

using testing::repeat;

TEST(RecordJsonComplaints, ShowAtMost120CharactersOfARefusedText) {
  const std::string umlauts = repeat("ä", 121);  // two bytes each: the cut falls between them
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {repeat("a", 120), repeat("a", 120)},
      {repeat("a", 121), repeat("a", 120) + std::string(kEllipsis)},
      {umlauts, repeat("ä", 120) + std::string(kEllipsis)},
      {repeat("\"", 121), repeat("\\\"", 120) + std::string(kEllipsis)},  // escaped after the cut
  };
  for (const Case& c : cases) {
    EXPECT_EQ(invalid_type_description(Json(c.text), "a boolean"),
              "invalid type: string \"" + c.shown + "\", expected a boolean")
        << c.text;
  }

  const std::array<std::string_view, 2> names = {"de", "en"};
  EXPECT_EQ(
      read_json_variant(Json(repeat("x", 200)), names).error(),
      "unknown variant `" + repeat("x", 120) + std::string(kEllipsis) + "`, expected `de` or `en`");
}

TEST(RecordJsonComplaints, AMegabyteTextGivesAShortComplaint) {
  const Json huge(std::string(1'000'000, 'a'));
  EXPECT_LT(read_json_bool(huge).error().size(), 200u);
  const std::array<std::string_view, 1> names = {"openai"};
  EXPECT_LT(read_json_variant(huge, names).error().size(), 200u);
}

}  // namespace
}  // namespace mirevast::base
