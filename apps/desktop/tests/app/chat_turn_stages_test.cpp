// The chat turn's list: each read of a provider or a stage is made by a provider before it or
// left by an earlier stage.

#include "app/chat_turn_stages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "turn/turn_stage.hpp"

namespace mirevast::app {
namespace {

TEST(ChatTurnStages, ReadOnlyWhatIsProvidedOrAnEarlierStageLeft) {
  EXPECT_EQ(turn::unmet_reads(chat_turn_stages()), std::vector<std::string>{});
}

}  // namespace
}  // namespace mirevast::app
