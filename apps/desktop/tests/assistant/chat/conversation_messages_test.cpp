#include "assistant/chat/conversations/conversation_messages.hpp"

#include <gtest/gtest.h>

namespace mirevast::chat {
namespace {

TEST(ConversationMessages, DropsElementsWithoutTextRoleOrContent) {
  auto messages = read_conversation_messages(Json::parse(R"([
    {"role": "user", "content": "Hallo"},
    {"role": 3, "content": "x"},
    {"content": "x"},
    {"role": "assistant"},
    "text",
    {"role": "assistant", "content": null},
    {"role": "tool", "content": [{"type": "text"}]}
  ])"));
  ASSERT_TRUE(messages);
  ASSERT_EQ(messages->size(), 3u);
  EXPECT_EQ((*messages)[0].content, "Hallo");
  EXPECT_TRUE((*messages)[1].content.is_null());
  EXPECT_EQ((*messages)[2].role, "tool");
  EXPECT_TRUE((*messages)[2].content.is_array());
  EXPECT_FALSE(read_conversation_messages(Json::object()));
}

}  // namespace
}  // namespace mirevast::chat
