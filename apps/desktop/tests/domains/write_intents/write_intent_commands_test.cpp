// The write-intent commands through the dispatcher, signed in to organisation o1 at the loopback
// hosted backend (the cloud connection is always on, so this is the account every intent is
// filed under), and signed out, where nothing may be filed.

#include <gtest/gtest.h>

#include "domains/account/hosted_account_fixture.hpp"

namespace mirevast::write_intents {
namespace {

// The account that SetUp signs in to; resolve and settle pass it unless a case names another.
constexpr std::string_view kScope = "cloud:o1";
// The answer when the scope a caller passes is not that of the signed-in account.
constexpr std::string_view kOtherAccount =
    "Dieser Vorgang gehört zu einem anderen Konto. Er bleibt dort offen und muss dort geklärt "
    "werden.";
// The answer when the scope is right but holds no intent with that id.
constexpr std::string_view kGone = "Dieser Vorgang ist nicht mehr vorhanden.";

// Puts the stored status into the sentence, so closed("settled") expects "(settled)" and a case
// can tell which end the intent came to.
std::string closed(std::string_view status) {
  return "Dieser Vorgang ist bereits abgeschlossen (" + std::string(status) +
         "). Bitte die Liste neu laden.";
}

class WriteIntentCommandsTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    // The base SetUp may have skipped the test and returned here, and there is then no backend to
    // sign in to.
    if (!IsSkipped()) {
      sign_in(account::kOlga);
    }
  }

  // Failures come back as a value too: a refusal is mostly an object with a "message", a missing
  // argument is a bare string, and a resolving command that worked answers null.
  Json call(std::string_view name, Json args) { return commands.call(name, std::move(args)); }

  // No scope is passed: the command takes it from the session, which is why a started intent
  // reports cloud:o1.
  Json open(std::string_view id, Json arguments, std::string_view kind = "payout",
            std::string_view target = "") {
    return call("open_write_intent",
                {{"id", id}, {"kind", kind}, {"target", target}, {"arguments", arguments}});
  }
  Json resolve(std::string_view command, std::string_view id, std::string_view scope = kScope) {
    Json args = {{"id", id}, {"scope", scope}};
    // Settling needs a result id and the other two commands do not, so a loop over the three
    // commands can share this helper.
    if (command == "settle_write_intent") {
      args["resultId"] = "r-1";
    }
    return call(command, args);
  }
  Json settle(std::string_view id, std::string_view result) {
    return call("settle_write_intent", {{"id", id}, {"resultId", result}, {"scope", kScope}});
  }
};

TEST_F(WriteIntentCommandsTest, OpenStartsResumesAndBlocksOnCanonicalArguments) {
  // The keys arrive as b, a and are stored as a, b, while the array keeps its order 2, 1. This
  // stored text is what later attempts are compared with.
  EXPECT_EQ(open("i1", Json::parse(R"({"b":100,"a":[2,1]})")).dump(),
            R"({"outcome":"started","scope":"cloud:o1","id":"i1","outstanding":null})");
  EXPECT_EQ(live.text("SELECT arguments FROM write_intents WHERE id = 'i1'"),
            R"({"a":[2,1],"b":100})");

  // The same request with its keys in another order has the same canonical text, so it is a retry:
  // the answer names i1, and i2 is not stored.
  const Json resumed = open("i2", Json::parse(R"({"a":[2,1],"b":100})"));
  EXPECT_EQ(resumed["outcome"], "resumed");
  EXPECT_EQ(resumed["id"], "i1");
  EXPECT_EQ(resumed["outstanding"]["id"], "i1");
  EXPECT_EQ(resumed["outstanding"]["status"], "pending");

  // Array order and number form both count: [1,2] is not [2,1], and 100.0 is not 100. Neither is a
  // retry of i1, so both are blocked by it.
  for (const char* other : {R"({"a":[1,2],"b":100})", R"({"a":[2,1],"b":100.0})"}) {
    const Json blocked = open("i3", Json::parse(other));
    EXPECT_EQ(blocked["outcome"], "blocked") << other;
    // A blocked caller gets no id to write under; the intent in its way is told in "outstanding".
    EXPECT_EQ(blocked["id"], nullptr);
    EXPECT_EQ(blocked["outstanding"]["id"], "i1");
  }
  // The blocked attempt is kept, closed, so that no write can book under its id.
  EXPECT_EQ(live.text("SELECT group_concat(id || ' ' || status, ', ') FROM write_intents"),
            "i1 pending, i3 refused");
  // Any JSON value is a request; a payment attempt holds its invoice, not the payout record.
  EXPECT_EQ(open("p1", nullptr, "invoice_payment", "7")["outcome"], "started");
  EXPECT_EQ(open("p2", Json::array(), "invoice", "")["outcome"], "started");
  // The condition id > 'o' picks p1 and p2 and leaves out i1 and i3. The null argument is stored
  // as the text null, not as an SQL NULL.
  EXPECT_EQ(live.text("SELECT group_concat(arguments, ' ') FROM write_intents WHERE id > 'o'"),
            "null []");
}

// A retry of an attempt whose write landed learns that it is done, and with which result.
TEST_F(WriteIntentCommandsTest, ReopeningALandedAttemptAnswersDoneWithItsResult) {
  ASSERT_EQ(open("i1", {{"a", 1}})["outcome"], "started");
  ASSERT_EQ(settle("i1", "r-9"), Json(nullptr));
  const Json again = open("i1", {{"a", 1}});
  EXPECT_EQ(again["outcome"], "done") << again;
  EXPECT_EQ(again["id"], "i1");
  EXPECT_EQ(again["outstanding"]["resultId"], "r-9");
  // The id is bound to its first arguments even after settling, so {"a":2} under i1 is turned away
  // instead of being answered with the result of {"a":1}.
  EXPECT_EQ(open("i1", {{"a", 2}})["message"],
            "Diese Kennung gehört schon zu einem anderen Vorgang. Bitte neu beginnen.");
  // i1 is settled and no longer holds the payout record, so other arguments can start here.
  ASSERT_EQ(open("i2", {{"b", 1}})["outcome"], "started");
  ASSERT_EQ(resolve("refuse_write_intent", "i2"), Json(nullptr));
  // Unlike a settled attempt, a refused one is not answered as done when opened again with equal
  // arguments, as it has no result to give.
  EXPECT_EQ(open("i2", {{"b", 1}})["message"], closed("refused"));
}

TEST_F(WriteIntentCommandsTest, RefusalsComeBeforeAnythingIsStored) {
  // Kinds are matched with their case, so "Invoice" is unknown although "invoice" is a kind.
  EXPECT_EQ(open("i1", Json::object(), "Invoice")["message"], "Unbekannte Schreibart: Invoice");
  EXPECT_EQ(call("unresolved_write_intent", {{"kind", "Payout"}, {"target", ""}})["message"],
            "Unbekannte Schreibart: Payout");
  // An id of spaces counts as no id at all.
  for (const char* blank : {"", "  "}) {
    EXPECT_EQ(open(blank, Json::object())["message"],
              "Dieser Vorgang hat keine Kennung und wurde nicht begonnen.");
  }
  // A missing argument is answered with a plain string, so there is no "message" to look up. An
  // explicit null, by contrast, is a valid request.
  EXPECT_EQ(call("open_write_intent", {{"id", "i1"}, {"kind", "payout"}, {"target", ""}}),
            "„arguments“ fehlt.");
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM write_intents"), 0);
}

TEST_F(WriteIntentCommandsTest, SettleTwiceWithTheSameResultAndNeverWithAnother) {
  open("i1", Json::object());
  EXPECT_EQ(settle("i1", "uuid-1"), nullptr);
  // Settling again with the same result succeeds, so a caller that did not hear the first answer
  // can repeat the call.
  EXPECT_EQ(settle("i1", "uuid-1"), nullptr);
  EXPECT_EQ(settle("i1", "uuid-2")["message"], closed("settled"));
  EXPECT_EQ(resolve("refuse_write_intent", "i1")["message"], closed("settled"));
  // The refused attempts left the first result in place.
  EXPECT_EQ(live.text("SELECT status || ' ' || result_id FROM write_intents"), "settled uuid-1");
  // The record is free again.
  EXPECT_EQ(open("i2", Json::object())["outcome"], "started");
}

TEST_F(WriteIntentCommandsTest, ResolvingCommandsAnswerWhyNothingChanged) {
  open("i1", Json::object());
  // Superseding gives up the hold on the record but leaves the intent pending, since its write may
  // still turn out to have landed.
  EXPECT_EQ(resolve("supersede_write_intent", "i1"), nullptr);
  EXPECT_EQ(resolve("supersede_write_intent", "i1")["message"],
            "Dieser Vorgang wurde bereits übergangen und hält seinen Eintrag nicht mehr. Bitte "
            "die Liste neu laden.");
  EXPECT_EQ(open("i2", Json::object())["outcome"], "started");
  const Json listed = call("unresolved_write_intent", {{"kind", "payout"}, {"target", ""}});
  // Both unresolved intents are listed, the passed-over one first. The size is asserted before the
  // entries are indexed.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["id"], "i1");
  EXPECT_EQ(listed[0]["blocking"], 0);
  EXPECT_EQ(listed[1]["blocking"], 1);

  // A superseded intent is still pending and can therefore be refused once; the second attempt
  // finds it closed.
  EXPECT_EQ(resolve("refuse_write_intent", "i1"), nullptr);
  EXPECT_EQ(resolve("refuse_write_intent", "i1")["message"], closed("refused"));
  for (const char* command :
       {"settle_write_intent", "refuse_write_intent", "supersede_write_intent"}) {
    EXPECT_EQ(resolve(command, "never")["message"], kGone) << command;
    // i2 exists, but 'local' is not the signed-in account's scope, so the answer concerns the
    // account and not the intent.
    EXPECT_EQ(resolve(command, "i2", "local")["message"], kOtherAccount) << command;
  }
  // i1 ended as refused without a hold, and i2 is still pending and blocking, so the failed calls
  // in the loop changed neither.
  EXPECT_EQ(live.text("SELECT group_concat(status || blocking, ' ') FROM write_intents"),
            "refused0 pending1");
}

TEST_F(WriteIntentCommandsTest, AnotherAccountsIntentStaysOpenAndPrivate) {
  // Inserted directly, because opening through the command files an intent under the signed-in
  // account.
  live.exec(
      "INSERT INTO write_intents (id, scope, kind, target, arguments, status) VALUES "
      "('theirs', 'cloud:o2', 'payout', '', '{}', 'settled')");
  for (const char* command :
       {"settle_write_intent", "refuse_write_intent", "supersede_write_intent"}) {
    EXPECT_EQ(resolve(command, "theirs", "cloud:o2")["message"], kOtherAccount) << command;
    // Under this account's scope the intent is simply not there: its state is not told.
    EXPECT_EQ(resolve(command, "theirs")["message"], kGone) << command;
  }
  // The kind and target match the foreign row, yet the list is empty and not an error.
  EXPECT_EQ(call("unresolved_write_intent", {{"kind", "payout"}, {"target", ""}}), Json::array());
}

TEST_F(WriteIntentCommandsTest, SignedOutNothingIsFiledOrRead) {
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  const std::string not_signed_in =
      "Nicht angemeldet. Vorgänge können ohne Konto nicht eindeutig zugeordnet werden.";
  EXPECT_EQ(open("i1", Json::object())["message"], not_signed_in);
  EXPECT_EQ(call("unresolved_write_intent", {{"kind", "payout"}, {"target", ""}})["message"],
            not_signed_in);
  // The sign-in is checked before the scope: signed in, 'local' is answered as another account's,
  // but here the missing account is the reason given.
  EXPECT_EQ(resolve("settle_write_intent", "i1", "local")["message"], not_signed_in);
  EXPECT_EQ(call("reconcile_write_intents", Json::object())["message"], not_signed_in);
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM write_intents"), 0);
}

}  // namespace
}  // namespace mirevast::write_intents
