#include "assistant/chat/conversations/placeholder_title.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace mirevast::chat {
namespace {

TEST(PlaceholderTitle, RecognisesStandInTitles) {
  for (std::string_view title :
       {"", "   ", "Untitled", "  Neue Unterhaltung \t", "...", "-", "\u00A0?\u3000"}) {
    EXPECT_TRUE(is_placeholder_title(title)) << title;
  }
}

TEST(PlaceholderTitle, KeepsRealTitles) {
  for (std::string_view title :
       {"untitled", "neue unterhaltung", "2024", "ä", "Untitled 2", " Umsatz? "}) {
    EXPECT_FALSE(is_placeholder_title(title)) << title;
  }
}

}  // namespace
}  // namespace mirevast::chat
