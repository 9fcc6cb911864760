// The sources of a model turn's context in the order their shares stand: the knowledge first
// (the graph read beside the local reads), then the instructions, the notes on the question
// last; the one that needs the whole conversation is the claim's.

#include "app/chat_context_sources.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

namespace mirevast::app {
namespace {

using turn::ContextPlace;

TEST(ChatContextSources, StandInTheTurnsOrder) {
  std::vector<std::pair<std::string_view, ContextPlace>> placed;
  std::vector<std::string_view> whole;
  for (const turn::ContextSource& source : chat_context_sources()) {
    placed.emplace_back(source.name, source.place);
    EXPECT_TRUE(source.read) << source.name;
    EXPECT_EQ(source.over_network != nullptr, source.place == ContextPlace::beside) << source.name;
    if (source.needs_whole_conversation != nullptr) {
      whole.push_back(source.name);
    }
  }
  EXPECT_EQ(placed, (std::vector<std::pair<std::string_view, ContextPlace>>{
                        {"memory", ContextPlace::knowledge},
                        {"documents", ContextPlace::knowledge},
                        {"graph", ContextPlace::beside},
                        {"domain_facts", ContextPlace::knowledge},
                        {"persona", ContextPlace::instruction},
                        {"date_arithmetic", ContextPlace::instruction},
                        {"arithmetic", ContextPlace::instruction},
                        {"answer_style", ContextPlace::instruction},
                        {"attributed_claim", ContextPlace::closing},
                        {"ambiguity", ContextPlace::closing},
                    }));
  EXPECT_EQ(whole, std::vector<std::string_view>{"attributed_claim"});
}

}  // namespace
}  // namespace mirevast::app
