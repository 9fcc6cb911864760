// The focus list and the decisions on its invoice entries, local invoices in the development
// build: the overdue invoice to the byte, the order and its why-texts, declines that hide an
// entry only at their amount, accepted tasks the data settles, and the refusals.

#include <gtest/gtest.h>

#include "domains/mentor/mentor_fixture.hpp"

namespace mirevast::mentor {
namespace {

// Seeds invoices and goals, asks for the focus list on a fixed day and checks what decisions on
// invoice entries do to the next list. Each reading works out open amounts and days overdue anew
// from the rows, then applies the recorded decisions: a decline hides its entry while the amount
// is the same, and an accepted task is resolved once its invoice is paid or gone. Tests therefore
// change the data between two readings and compare the replies. Passing the day in keeps the
// counts of days independent of the clock.
constexpr std::string_view kMarch15 = "2024-03-15";

class MentorFocusTest : public MentorCommandsTest {
 protected:
  Json focus(std::string_view today = kMarch15) { return call("mentor_focus", {{"today", today}}); }

  // The invoice id travels as text although the table holds a number. The day goes along because
  // the decision checks for itself whether the invoice is overdue on it.
  Json decide(std::string_view command, std::int64_t invoice_id,
              std::string_view today = kMarch15) {
    return call(command, {{"invoiceId", std::to_string(invoice_id)}, {"today", today}});
  }

  std::vector<std::string> titles(const Json& reply) {
    std::vector<std::string> out;
    for (const Json& item : reply["items"]) {
      out.push_back(item["title"]);
    }
    return out;
  }
};

// 119000 less the payment of 19000 leaves 100000 open, and from 1 to 15 March are 14 days.
TEST_F(MentorFocusTest, AnOverdueInvoiceToTheByte) {
  const std::int64_t id = invoice("2024-001", "Kunde A", 119000, "2024-03-01", 19000);
  const Json reply = focus();
  ASSERT_EQ(reply["items"].size(), 1u) << reply.dump();
  const Json& item = reply["items"][0];
  EXPECT_EQ(item["rank"], 1);
  EXPECT_EQ(item["subject"], (Json{{"kind", "invoice"}, {"id", std::to_string(id)}}));
  EXPECT_EQ(item["title"], "Rechnung 2024-001 · Kunde A");
  EXPECT_EQ(item["atStakeCents"], 100000);
  EXPECT_EQ(item["whyRank"], "1000,00 offen seit 14 Tagen.");
  EXPECT_EQ(item["recommendation"]["step"],
            "Zahlungserinnerung an Kunde A zu Rechnung 2024-001 schicken — 1000,00 offen, seit "
            "14 Tagen fällig.");
  EXPECT_EQ(item["observations"][0]["statement"],
            "Rechnung 2024-001 an Kunde A: 1000,00 von 1190,00 sind offen.");
  EXPECT_EQ(item["observations"][1]["statement"], "Fällig war sie am 01.03.2024, seit 14 Tagen.");
  EXPECT_EQ(item["observations"][0]["evidence"][1]["source"],
            "invoice_payments · Summe für Rechnung #" + std::to_string(id));
  EXPECT_EQ(reply["openWithoutDueDate"], 0);
  EXPECT_EQ(reply["declinedHidden"], 0);
  EXPECT_EQ(reply["tasks"], Json::array());
  // On its due day it is not yet overdue.
  EXPECT_EQ(focus("2024-03-01")["items"], Json::array());
}

// Invoices and goals share one ranking by amount. F would be the heaviest with 90000, but a draft
// is not an issued invoice and stays out.
TEST_F(MentorFocusTest, TheOrderAndItsReasons) {
  invoice("A", "Anna", 50000, "2024-03-10", 0);
  invoice("B", "Bert", 20000, "2024-03-01", 0);
  invoice("C", "Cora", 20000, "2024-02-01", 0);
  invoice("D", "Dora", 20000, "", 0);      // no due date: counted, never an entry
  invoice("E", "Emil", 20000, "", 20000);  // paid in full: not counted
  invoice("F", "Fritz", 90000, "2024-03-01", 0, "local", "draft");
  goal("Umsatz", 100000, 0, "2024-03-01", "2024-03-29");  // behind by 50000 × 14/28
  goal("Alt", 100000, 0, "2024-01-01", "2024-01-31");     // period over: 0 at stake
  const Json reply = focus();
  // Anna's invoice and the goal both have 50000 at stake; the invoice, 5 days overdue, goes first.
  // Cora and Bert tie at 20000, and Cora's 43 days overdue beat Bert's 14.
  EXPECT_EQ(titles(reply),
            (std::vector<std::string>{"Rechnung A · Anna", "Ziel · Umsatz", "Rechnung C · Cora",
                                      "Rechnung B · Bert", "Ziel · Alt"}));
  // With several entries the first one also says why it leads; a list of one leaves that out.
  EXPECT_EQ(reply["items"][0]["whyRank"],
            "Rang 1: 500,00 offen seit 5 Tagen — der größte Betrag unter den offenen Punkten.");
  EXPECT_EQ(reply["items"][1]["whyRank"], "500,00 Rückstand auf den gleichmäßigen Verlauf.");
  EXPECT_EQ(reply["items"][4]["whyRank"],
            "Ohne Betrag — steht hinter allem, bei dem Geld offen ist.");
  EXPECT_EQ(reply["openWithoutDueDate"], 1);
}

TEST_F(MentorFocusTest, ADeclineHidesTheEntryAtItsAmountOnly) {
  const std::int64_t first = invoice("2024-001", "Kunde A", 119000, "2024-03-01", 19000);
  const std::int64_t second = invoice("2024-002", "Kunde B", 50000, "2024-03-01", 0);
  // The task records the amount it was declined at, 100000, and this is what later readings
  // compare with.
  const Json declined = decide("mentor_focus_decline", first);
  EXPECT_EQ(declined["status"], "declined");
  EXPECT_EQ(declined["atStakeCents"], 100000);
  EXPECT_EQ(declined["because"], R"(["obs.open-amount","obs.overdue-days"])");
  Json reply = focus();
  EXPECT_EQ(reply["declinedHidden"], 1);
  ASSERT_EQ(reply["items"].size(), 1u);
  // Hidden first, then ranked: the one left is not "the largest of several".
  EXPECT_EQ(reply["items"][0]["rank"], 1);
  EXPECT_EQ(reply["items"][0]["whyRank"], "500,00 offen seit 14 Tagen.");

  // The payment lowers the open amount to 90000, which the decline at 100000 no longer matches.
  // The entry returns, and leads again because 90000 is more than 50000.
  pay(first, 10000);
  reply = focus();
  EXPECT_EQ(reply["declinedHidden"], 0);
  EXPECT_EQ(reply["items"][0]["atStakeCents"], 90000);
  EXPECT_EQ(reply["items"][0]["rank"], 1);
  decide("mentor_focus_decline", first);
  EXPECT_EQ(focus()["declinedHidden"], 1);
  // A hidden entry can still be accepted. The newest decision counts, so the decline at the same
  // amount stops hiding it.
  EXPECT_EQ(decide("mentor_focus_accept", first)["status"], "accepted");
  reply = focus();
  EXPECT_EQ(reply["declinedHidden"], 0);
  // Two declines and one acceptance: earlier decisions stay on record, and the newest comes first.
  EXPECT_EQ(reply["tasks"].size(), 3u);
  EXPECT_EQ(reply["tasks"][0]["status"], "accepted");
  (void)second;
}

TEST_F(MentorFocusTest, AcceptTwiceCompleteAndSettledTasks) {
  const std::int64_t id = invoice("2024-001", "Kunde A", 119000, "2024-03-01", 19000);
  const Json accepted = decide("mentor_focus_accept", id);
  ASSERT_EQ(accepted["status"], "accepted") << accepted.dump();
  EXPECT_EQ(accepted["subjectId"], std::to_string(id));
  EXPECT_EQ(accepted["ruleId"], "mentor.overdue-receivable");
  // Unlike accepting a goal's step twice, which returns the task, a second acceptance here is
  // refused with a message.
  EXPECT_EQ(decide("mentor_focus_accept", id),
            message_of("Dafür läuft bereits eine angenommene Aufgabe."));
  // A decline beside the open task is the newest decision and hides the entry; the task stays
  // open.
  EXPECT_EQ(decide("mentor_focus_decline", id)["status"], "declined");
  const Json hidden = focus();
  EXPECT_EQ(hidden["declinedHidden"], 1);
  EXPECT_EQ(hidden["tasks"][1]["status"], "accepted");

  pay(id, 100000);
  // With 19000 paid before, this covers the whole 119000. No command closes the task; the reading
  // itself finds it settled and gives the sum of both payments as the reason.
  Json tasks = focus()["tasks"];
  ASSERT_EQ(tasks.size(), 2u);
  // Picks the task by status, so the test does not depend on whether settling moves it in the
  // list.
  const Json& resolved = tasks[1]["status"] == "resolved" ? tasks[1] : tasks[0];
  EXPECT_EQ(resolved["status"], "resolved");
  EXPECT_EQ(resolved["resolvedReason"],
            "Rechnung vollständig bezahlt — 1190,00 an Zahlungen erfasst.");
  // A resolved task is no longer open, so it cannot be completed as well.
  EXPECT_EQ(call("mentor_focus_complete", {{"id", resolved["id"]}}),
            message_of("Diese Aufgabe gibt es nicht, oder sie ist nicht mehr offen."));

  const std::int64_t other = invoice("2024-002", "Kunde B", 50000, "2024-03-01", 0);
  const Json open = decide("mentor_focus_accept", other);
  const Json done = call("mentor_focus_complete", {{"id", open["id"]}, {"outcomeNote", "   "}});
  EXPECT_EQ(done["status"], "done");
  EXPECT_EQ(done["outcomeNote"], nullptr);
  const std::int64_t gone = invoice("2024-003", "Kunde C", 50000, "2024-03-01", 0);
  const Json lost = decide("mentor_focus_accept", gone);
  // The row still exists, but as a draft it no longer counts as an issued invoice, which the task
  // reports as gone.
  live.exec("UPDATE invoices SET status = 'draft' WHERE id = " + std::to_string(gone));
  // The list also holds the tasks settled earlier in this test, so the lost one is found by its
  // id.
  for (const Json& task : focus()["tasks"]) {
    if (task["id"] == lost["id"]) {
      EXPECT_EQ(task["resolvedReason"], "Die Rechnung gibt es nicht mehr.");
    }
  }
}

TEST_F(MentorFocusTest, DecisionsThatFindNothingToDo) {
  const std::int64_t id = invoice("2024-001", "Kunde A", 119000, "2024-03-01", 0);
  // Paid in full: 100 less 100 leaves nothing open, however long ago it fell due.
  const std::int64_t paid = invoice("2024-002", "Kunde B", 100, "2024-03-01", 100);
  const Json nothing = message_of(
      "Zu dieser Rechnung gibt es gerade keine Maßnahme — sie ist bezahlt oder nicht "
      "überfällig.");
  // On the due day itself the invoice is not yet overdue, so there is no step to accept.
  EXPECT_EQ(decide("mentor_focus_accept", id, "2024-03-01"), nothing);
  EXPECT_EQ(decide("mentor_focus_accept", paid), nothing);
  const Json unknown =
      message_of("Diese Rechnung gibt es nicht, oder sie ist kein ausgestellter Beleg.");
  // The id must match exactly: a leading blank is not trimmed, and the invoice counts as unknown
  // even though its number is right.
  EXPECT_EQ(
      call("mentor_focus_accept", {{"invoiceId", " " + std::to_string(id)}, {"today", kMarch15}}),
      unknown);
  // An overdue, unpaid invoice in another scope gets the answer for an unknown one, not the one
  // for an invoice without a step.
  const std::int64_t foreign = invoice("X", "Y", 100, "2024-03-01", 0, "cloud:o2");
  EXPECT_EQ(decide("mentor_focus_decline", foreign), unknown);
  EXPECT_EQ(decide("mentor_focus_decline", id, "2024-02-30"),
            message_of("Kein gültiges Datum: 2024-02-30"));
  // No row may remain from any of these calls; a stray decline, for one, could hide an entry
  // later.
  EXPECT_EQ(count("SELECT count(*) FROM mentor_focus_tasks"), 0);
}

}  // namespace
}  // namespace mirevast::mentor
