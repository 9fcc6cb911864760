// The agent's memory tools against the loopback hosted backend, signed in to organisation o1:
// the search over the account's memories, and a correction that waits for the owner's review.

#include <gtest/gtest.h>

#include <string>

#include "domains/memory/hosted_memory_fixture.hpp"
#include "tools/arm_call.hpp"

namespace mirevast::agent {
namespace {

using testing::execute_tool;

// Fills the hosted table with four memories that all mention coffee, then runs the agent's tools
// through execute_tool and checks message, evidence and the local row. SetUp signs in before a
// test starts, so each call acts for o1. One memory is rejected and one belongs to o2, so a
// missing filter would show as a wrong count or a foreign id.
class MemoryArmsTest : public memory::HostedMemoryTest {
 protected:
  void SetUp() override {
    HostedMemoryTest::SetUp();
    // A skip inside the base SetUp returns from that function only, so this one has to stop by
    // itself before it signs in.
    if (IsSkipped()) {
      return;
    }
    sign_in(account::kOlga);
    backend.execute(R"sql(
      INSERT INTO memories (id, organization_id, type, content, confidence, validation_status,
                            source, created_at) VALUES
        ('m1', 'o1', 'preference', 'Trinkt Kaffee schwarz', 1.0, 'confirmed', 'user', '2026-01-01'),
        ('m2', 'o1', 'preference', 'Trinkt KAFFEE mit Milch', 0.5, 'rejected', 'user', '2026-01-02'),
        ('m3', 'o1', 'fact', 'Kaffee-Lieferant ist Bohne & Co', 0.5, 'pending', 'chat', '2026-01-03'),
        ('m4', 'o2', 'fact', 'Kaffee der anderen', 1.0, 'confirmed', 'user', '2026-01-04');
    )sql");
  }

  ToolOutcome run(std::string_view tool, Json arguments) {
    return execute_tool(state, tool, std::move(arguments));
  }
};

TEST_F(MemoryArmsTest, TheSearchFindsTheAccountsMemoriesButNotTheRejectedOnes) {
  // Letter case does not matter: "kAFFEE" finds "Kaffee". The newer m3 comes before m1, and a
  // pending memory counts as a hit.
  const ToolOutcome found = run("memory_search", {{"query", "kAFFEE"}});
  ASSERT_EQ(found.status, OutcomeStatus::ok) << found.message;
  EXPECT_EQ(found.message, "2 Treffer.");
  EXPECT_EQ(found.evidence["store"], "cloud");
  EXPECT_EQ(
      found.evidence["memories"],
      (Json{{{"id", "m3"}, {"content", "Kaffee-Lieferant ist Bohne & Co"}, {"status", "pending"}},
            {{"id", "m1"}, {"content", "Trinkt Kaffee schwarz"}, {"status", "confirmed"}}}));
  EXPECT_EQ(run("memory_search", Json::object()).evidence["count"], 2);
  // The query is not trimmed: m1 ends in "schwarz" with no blank after it, so nothing matches.
  EXPECT_EQ(run("memory_search", {{"query", "schwarz "}}).evidence["count"], 0);
}

TEST_F(MemoryArmsTest, ACorrectionByTheAgentWaitsForTheOwnersReview) {
  // The id, unlike the search query, is trimmed: " m1 " comes back as "m1" in the evidence.
  const ToolOutcome corrected =
      run("memory_correct", {{"memory_id", " m1 "}, {"content", "Trinkt Tee"}});
  ASSERT_EQ(corrected.status, OutcomeStatus::ok) << corrected.message;
  EXPECT_EQ(corrected.message,
            "Erinnerung korrigiert — die frühere Fassung bleibt in der Historie.");
  EXPECT_EQ(corrected.evidence,
            (Json{{"memory_id", "m1"}, {"content", "Trinkt Tee"}, {"store", "cloud"}}));
  // The hosted m1 was confirmed, yet the corrected local copy under the same cloud id is pending
  // with source "agent".
  EXPECT_EQ(live.text("SELECT validation_status || ' ' || source || ' ' || content FROM memories "
                      "WHERE cloud_id = 'm1'"),
            "pending agent Trinkt Tee");
  EXPECT_EQ(run("memory_search", {{"query", "tee"}}).evidence["memories"][0]["status"], "pending");

  // Blank text is answered with a question for the new wording instead of being stored.
  EXPECT_EQ(run("memory_correct", {{"memory_id", "m1"}, {"content", "  "}}).message,
            "Wie soll die Erinnerung künftig lauten?");
  // m4 belongs to o2, so its id cannot be corrected from o1.
  EXPECT_EQ(run("memory_correct", {{"memory_id", "m4"}, {"content", "x"}}).status,
            OutcomeStatus::failed);
}

}  // namespace
}  // namespace mirevast::agent
