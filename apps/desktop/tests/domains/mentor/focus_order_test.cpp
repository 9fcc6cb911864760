// The one order of ids in two forms, and of focus items by weight and id.

#include "domains/mentor/focus_order.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace mirevast::mentor {
namespace {

// Pins how an id becomes a comparable key and how focus items are ranked, down to the id as the
// last tie-break. A decimal text that fits 64 bits becomes a number; other texts keep their bytes,
// and numbers sort before them. The ranking test shows compare_focus_items ending in an order that
// agrees with those keys. Both sorts are stable, so elements that compare equal must come out in
// the order they went in.
TEST(IdSortKey, DecimalTextsAreNumbersAndEverythingElseIsText) {
  struct Case {
    SubjectId id;
    IdSortKey key;
  };
  // With 22 characters this is longer than the 19 digits of INT64_MAX, yet its value is 1: leading
  // zeros must not count towards overflow.
  const std::string ones = std::string(21, '0') + "1";
  // One sign and any leading zeros are accepted. One step past either end of the 64-bit range the
  // text stays text, unclamped, so two different huge ids never share a key.
  const Case cases[] = {
      {std::int64_t{7}, std::int64_t{7}},
      {"7", std::int64_t{7}},
      {"+7", std::int64_t{7}},
      {"007", std::int64_t{7}},
      {"+007", std::int64_t{7}},
      {"-0", std::int64_t{0}},
      {"000", std::int64_t{0}},
      {"-007", std::int64_t{-7}},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", std::string("9223372036854775808")},
      {"-9223372036854775808", INT64_MIN},
      {"-9223372036854775809", std::string("-9223372036854775809")},
      {ones, std::int64_t{1}},
      {"", std::string("")},
      {"+", std::string("+")},
      {"-", std::string("-")},
      {"+-7", std::string("+-7")},
      {"--7", std::string("--7")},
      {"7-", std::string("7-")},
      {"1.0", std::string("1.0")},
      {"1e3", std::string("1e3")},
      {"0x1F", std::string("0x1F")},
      {" 7", std::string(" 7")},
      {"7 ", std::string("7 ")},
      {"\xD9\xA7", std::string("\xD9\xA7")},  // ARABIC-INDIC DIGIT SEVEN
  };
  for (const Case& c : cases) {
    EXPECT_EQ(id_sort_key(c.id), c.key) << ::testing::PrintToString(c.id);
  }
}

TEST(IdSortKey, NumbersGoFirstThenTextsByTheirBytes) {
  std::vector<SubjectId> ids = {"abc",
                                "10",
                                std::int64_t{3},
                                "9",
                                "",
                                "abcd",
                                "B",
                                "a",
                                "Äpfel",
                                "Zebra",
                                "0b8f5c1e-7d2a-4c3e-9f10-2b6d8e4a1c77"};
  std::stable_sort(ids.begin(), ids.end(), [](const SubjectId& a, const SubjectId& b) {
    return id_sort_key(a) < id_sort_key(b);
  });
  // "9" precedes "10" because both are numbers here. The UUID starts with a digit but is text, so
  // it follows the empty string and precedes "B" by its first byte, and "Ä" comes last because its
  // UTF-8 lead byte is above all ASCII.
  const std::vector<SubjectId> sorted = {std::int64_t{3},
                                         "9",
                                         "10",
                                         "",
                                         "0b8f5c1e-7d2a-4c3e-9f10-2b6d8e4a1c77",
                                         "B",
                                         "Zebra",
                                         "a",
                                         "abc",
                                         "abcd",
                                         "Äpfel"};
  EXPECT_EQ(ids, sorted);
}

TEST(FocusOrder, HeavierFirstThenByIdAndOtherwiseAsGathered) {
  // At 500 the second figure decides, 3 before 2, so "a" precedes "c". The three items at 100 and
  // 5 tie on both figures and fall to their ids: 9, 10, then the text.
  std::vector<FocusRanking> items = {
      {500, 3, "a"},  {400, 9, "b"},
      {500, 2, "c"},  {0, 0, "d"},
      {100, 5, "10"}, {100, 5, "1d7c0e52-uuid"},
      {100, 5, "9"},  {50, 0, std::int64_t{42}},
      {50, 0, "42"},
  };
  std::stable_sort(items.begin(), items.end(), [](const FocusRanking& a, const FocusRanking& b) {
    return compare_focus_items(a, b) < 0;
  });
  std::vector<SubjectId> order;
  for (const FocusRanking& item : items) {
    order.push_back(item.subject_id);
  }
  const std::vector<SubjectId> expected = {
      "a", "c", "b", "9", "10", "1d7c0e52-uuid", std::int64_t{42}, "42", "d"};
  EXPECT_EQ(order, expected);
  // Equivalent, not merely adjacent: the number 42 and the text "42" have the same key, so above
  // only the stable sort keeps them as gathered.
  EXPECT_EQ(compare_focus_items({50, 0, std::int64_t{42}}, {50, 0, "42"}),
            std::weak_ordering::equivalent);
}

}  // namespace
}  // namespace mirevast::mentor
