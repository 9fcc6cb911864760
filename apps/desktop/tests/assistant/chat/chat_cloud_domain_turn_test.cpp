// A signed-in turn about the business, answered by the hosted chat: the chat is told nothing of
// the device's tables as the account's records, neither their emptiness nor their rows, and the
// turn's sources name no domain it did not read.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "domains/memory/hosted_memory_fixture.hpp"
#include "support/hosted/ai_chat_function.hpp"
#include "support/hosted/networking_functions.hpp"
#include "support/recording_channel.hpp"

namespace mirevast::chat {
namespace {

class ChatCloudDomainTurnTest : public memory::HostedMemoryTest {
 protected:
  void SetUp() override {
    HostedMemoryTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    testing::serve_networking(backend);
    sign_in(account::kOlga);
    commands.set_channels([this](const Json&) { return channel; });
  }

  std::shared_ptr<testing::AiChatFunction> chat = testing::AiChatFunction::serve(backend);
  std::shared_ptr<testing::RecordingChannel> channel =
      std::make_shared<testing::RecordingChannel>();
};

TEST_F(ChatCloudDomainTurnTest, TheHostedChatIsToldNoLocalFactsAsTheAccountsRecords) {
  backend.query(
      "INSERT INTO networking_leads (id, organization_id, platform, platform_user_id, "
      "display_name) VALUES ('l1', 'o1', 'instagram', 'anna', 'Anna'), ('l2', 'o1', 'tiktok', "
      "'ben', 'Ben')");
  // A row the device's table keeps under the account's scope is no record of the account.
  live.exec(
      "INSERT INTO leads (organization_id, scope, platform, platform_user_id, display_name) "
      "VALUES (1, 'cloud:o1', 'tiktok', 'lokal', 'Lokal Lena')");
  chat->script({testing::streamed_reply({"Zwei."})});
  for (std::string_view question : {"Wie viele Leads habe ich im Networking?",
                                    "Wie viele Payouts hatte ich, und welche "
                                    "Ziele? Wie ist mein Cashflow?"}) {
    EXPECT_EQ(commands.call("send_message", {{"content", question}, {"channel", 1}}),
              Json(nullptr));
    const Json body = testing::ai_chat_bodies(backend).back();
    for (const Json& message : body["messages"]) {
      const std::string content = message["content"];
      for (std::string_view local :
           {"<business_context", "Lokal Lena", "keine Leads", "keine Payout-Daten",
            "keine Bank-Transaktionen", "keine aktiven Unternehmensziele", "NICHT gelesen"}) {
        EXPECT_EQ(content.find(local), std::string::npos) << question << ": " << content;
      }
    }
    const Json done = Json::parse(channel->lines().back());
    ASSERT_EQ(done["type"], "done") << done.dump();
    for (const Json& module : done["contextModules"]) {
      EXPECT_NE(module["module"], "networking") << done.dump();
      EXPECT_NE(module["module"], "payouts") << done.dump();
      EXPECT_NE(module["module"], "banking") << done.dump();
      EXPECT_NE(module["module"], "goals") << done.dump();
    }
  }
}

}  // namespace
}  // namespace mirevast::chat
