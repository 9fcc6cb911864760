// The stop registry of running answers: a stop request reaches a running turn's flag, and a
// turn's end removes its own entry and no other.

#include <gtest/gtest.h>

#include <optional>
#include <regex>

#include "assistant/chat/generation_registry.hpp"

namespace mirevast::chat {
namespace {

TEST(GenerationRegistry, AStopReachesTheRunningTurnUntilItEnds) {
  EXPECT_FALSE(cancel_generation("reg-unknown"));
  // Held in an optional so that the test can end the registration at a chosen point with reset().
  std::optional<GenerationRegistration> turn = register_generation("reg-a");
  EXPECT_FALSE(turn->stop_flag()->load());
  EXPECT_TRUE(cancel_generation("reg-a"));
  // A stop leaves the entry in place, so a second request still finds the turn.
  EXPECT_TRUE(cancel_generation("reg-a"));
  EXPECT_TRUE(turn->stop_flag()->load());

  // The entry moves along with the registration, and from here on only the new owner's end removes
  // it.
  GenerationRegistration moved = std::move(*turn);
  turn.reset();  // the moved-from registration removes nothing
  EXPECT_TRUE(cancel_generation("reg-a"));
  { GenerationRegistration ended = std::move(moved); }
  EXPECT_FALSE(cancel_generation("reg-a"));
}

TEST(GenerationRegistry, TheEarlierOfTwoTurnsUnderOneIdLeavesTheLaterStoppable) {
  std::optional<GenerationRegistration> earlier = register_generation("reg-shared");
  std::optional<GenerationRegistration> later = register_generation("reg-shared");
  // The later turn has taken over the shared id, so the earlier one's end must not erase the
  // entry, or the running answer could no longer be stopped.
  earlier.reset();
  EXPECT_TRUE(cancel_generation("reg-shared"));
  EXPECT_TRUE(later->stop_flag()->load());
  later.reset();
  EXPECT_FALSE(cancel_generation("reg-shared"));
}

TEST(GenerationRegistry, AnEmptyIdIsNeverEnteredAndCountsAsAbsent) {
  GenerationRegistration first = register_generation("");
  GenerationRegistration second = register_generation("");
  EXPECT_FALSE(cancel_generation(""));
  EXPECT_FALSE(first.stop_flag()->load());
  // Turns without an id still get a flag each, so they never share a stop.
  EXPECT_NE(first.stop_flag(), second.stop_flag());

  EXPECT_EQ(resolve_generation_id("g1"), "g1");
  // An absent and an empty id are both replaced by "gen-" and exactly 19 digits.
  const std::regex made("gen-[0-9]{19}");
  for (const auto& given :
       {std::optional<std::string_view>(), std::optional<std::string_view>("")}) {
    EXPECT_TRUE(std::regex_match(resolve_generation_id(given), made));
  }
}

}  // namespace
}  // namespace mirevast::chat
