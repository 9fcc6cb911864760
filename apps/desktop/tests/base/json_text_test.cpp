// Values appended as JSON text by hand must read exactly as Json::dump writes the same values,
// since lists written that way stand in for lists of values.

#include "base/json_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mirevast::base {
namespace {

TEST(JsonText, AppendedValuesReadAsTheirDump) {
  const std::optional<std::int64_t> integers[] = {0,
                                                  -1,
                                                  42,
                                                  std::numeric_limits<std::int64_t>::min(),
                                                  std::numeric_limits<std::int64_t>::max(),
                                                  std::nullopt};
  for (const auto& value : integers) {
    std::string out;
    append_json_or_null(out, value);
    EXPECT_EQ(out, or_null(value).dump());
  }
  const std::optional<std::string> texts[] = {"", "Ä \"Zitat\" \\ \t\x01\x1f 😀", std::nullopt};
  for (const auto& text : texts) {
    std::string out;
    append_json_or_null(out, text);
    EXPECT_EQ(out, or_null(text).dump());
  }
}

TEST(JsonText, AnArrayHoldsItsItemsInOrder) {
  const auto append = [](std::string& out, std::int64_t value) { append_json_integer(out, value); };
  EXPECT_EQ(json_array_text(std::vector<std::int64_t>{}, 8, append), "[]");
  EXPECT_EQ(json_array_text(std::vector<std::int64_t>{3, -2, 1}, 8, append), "[3,-2,1]");
}

}  // namespace
}  // namespace mirevast::base
