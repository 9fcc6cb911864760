// The chat turn's stages in the order a turn takes them: a paused run is answered before
// anything else is read, memory requests before program actions, the router before either
// model, and the hosted chat before the provider on this device; each stage reads only what an
// earlier one leaves.

#include "app/chat_turn_stages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "turn/turn_stage.hpp"

namespace mirevast::app {
namespace {

TEST(ChatTurnStages, RunInTheTurnsOrder) {
  std::vector<std::string_view> names;
  for (const chat::TurnStage& stage : chat_turn_stages()) {
    names.push_back(stage.name);
    EXPECT_NE(stage.run, nullptr) << stage.name;
  }
  EXPECT_EQ(names,
            (std::vector<std::string_view>{
                "resumed_run", "session", "memory_requests", "turn_trace", "profile_statements",
                "pc_actions", "shop_answer", "routing", "cloud_answer", "provider_answer"}));
}

TEST(ChatTurnStages, ReadOnlyWhatAnEarlierStageLeft) {
  EXPECT_EQ(turn::unmet_reads(chat_turn_stages()), std::vector<std::string>{});
}

}  // namespace
}  // namespace mirevast::app
