// How a cloud answer is settled with what the page already shows, and the hosted chat's message
// list of a turn's context.

#include "assistant/chat/cloud_answer.hpp"

#include <gtest/gtest.h>

#include "assistant/chat/hosted_messages.hpp"

namespace mirevast::chat {
namespace {

Json settled(const std::string& reply, const std::optional<std::string>& streamed) {
  const auto event = settling_event(reply, streamed);
  return event ? chat_event_json("g", *event) : Json(nullptr);
}

TEST(CloudAnswerSettling, TheRestIsSentOrTheWholeAgainWhenTheChecksChangedWhatWasShown) {
  const Json corrected = {
      {"generationId", "g"},
      {"type", "corrected"},
      {"content", "Der Umsatz war 120 Euro."},
      {"note", "Ich habe eine Angabe in dieser Antwort nachträglich korrigiert."}};
  EXPECT_EQ(settled("Der Umsatz war 100 Euro.", "Der Umsatz war 100"),
            (Json{{"generationId", "g"}, {"type", "token"}, {"content", " Euro."}}));
  EXPECT_EQ(settled("Der Umsatz war 120 Euro.", "Der Umsatz war 100 Euro."), corrected);
  EXPECT_EQ(settled("Der Umsatz war 120 Euro.", "Der Umsatz war 120 Euro. Und mehr"), corrected);
  EXPECT_EQ(settled("Hallo", "Hallo"), Json(nullptr));
  EXPECT_EQ(settled("Hallo", std::nullopt),
            (Json{{"generationId", "g"}, {"type", "token"}, {"content", "Hallo"}}));
}

TEST(HostedChatMessages, SystemTextsGoFirstAsOneMessage) {
  const std::vector<ai::ChatMessage> context = {{ai::ChatRole::System, "Regel"},
                                                {ai::ChatRole::User, "Hallo"},
                                                {ai::ChatRole::System, ""},
                                                {ai::ChatRole::Assistant, "Hi"}};
  EXPECT_EQ(
      hosted_chat_messages(context),
      Json::parse(R"([{"role":"system","content":"Regel\n\n"},)"
                  R"({"role":"user","content":"Hallo"},{"role":"assistant","content":"Hi"}])"));
  EXPECT_EQ(hosted_chat_messages({}), Json::array());
}

}  // namespace
}  // namespace mirevast::chat
