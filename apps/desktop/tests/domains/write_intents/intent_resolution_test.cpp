// Settling an attempt of the on-device account: only with the row the store holds for it.

#include "domains/write_intents/intent_resolution.hpp"

#include <gtest/gtest.h>

#include "domains/write_intents/write_intent_error_commands.hpp"
#include "support/live_database.hpp"

namespace mirevast::write_intents {
namespace {

TEST(IntentResolution, ALocalWriteIsSettledOnlyWithItsOwnRow) {
  testing::LiveDatabase live;
  // The payout is tied to p1 through agent_operation_id; p2 has no payout.
  live.exec(
      "INSERT INTO write_intents (id, scope, kind, target, arguments) VALUES "
      "('p1', 'local', 'payout', '', '{}'), ('p2', 'local', 'payout', '9', '{}');"
      "INSERT INTO payouts (organization_id, occurred_on, amount_cents, scope, "
      "agent_operation_id) VALUES (1, '2026-01-02', 100, 'local', 'p1')");
  const std::string row = std::to_string(live.integer("SELECT id FROM payouts"));
  auto db = live.pool().acquire().value();
  const std::string not_written =
      "Zu diesem Vorgang ist kein solcher Eintrag gespeichert. Er bleibt offen.";

  // The wrong ids are one that does not exist, the right one with a digit appended (1 becomes 10),
  // which a prefix comparison would accept, and the empty text.
  for (const std::string& wrong : {std::string("999"), row + "0", std::string("")}) {
    auto settled = settle_intent(db.get(), "local", "p1", wrong);
    ASSERT_FALSE(settled) << wrong;
    EXPECT_EQ(to_failure(settled.error()).message, not_written);
  }
  // Nothing written for p2 yet: it stays open whatever id is offered.
  ASSERT_FALSE(settle_intent(db.get(), "local", "p2", row));
  // Read after all the refusals: none of them may have changed a status.
  EXPECT_EQ(live.text("SELECT group_concat(status, ' ') FROM write_intents"), "pending pending");

  EXPECT_TRUE(settle_intent(db.get(), "local", "p1", row));
  // Settling again with the same row succeeds, so a repeated call does no harm.
  EXPECT_TRUE(settle_intent(db.get(), "local", "p1", row));
  // Once settled, another id gets a different message than an open attempt does, and the stored
  // result_id stays the first one.
  EXPECT_EQ(to_failure(settle_intent(db.get(), "local", "p1", "999").error()).message,
            "Dieser Vorgang ist bereits abgeschlossen (settled). Bitte die Liste neu laden.");
  EXPECT_EQ(live.text("SELECT result_id FROM write_intents WHERE id = 'p1'"), row);
}

}  // namespace
}  // namespace mirevast::write_intents
