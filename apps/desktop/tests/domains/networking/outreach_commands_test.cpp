// The local outreach commands: templates kept as written, a draft composed from one for a lead,
// and the message's way through approval and sending by hand to the lead's first contact.

#include <gtest/gtest.h>

#include <string>

#include "domains/networking/networking_fixture.hpp"

namespace mirevast::networking {
namespace {

// Drives the outreach commands by name through call() and checks both the JSON they answer with
// and the rows they leave behind. SetUp makes one lead and one template through the commands
// themselves, and draft() joins the two, so every test starts with that pair and no message. To
// play another account, the tests rewrite a row's scope in SQL and expect the commands to act as
// if the row were not there. Audit entries are counted as well, since approving, sending and
// deleting a lead must leave one while refused calls must not.
class OutreachCommandsTest : public NetworkingCommandsTest {
 protected:
  void SetUp() override {
    NetworkingCommandsTest::SetUp();
    lead = call("create_lead", anna())["id"];
    const Json made =
        call("create_outreach_template",
             {{"name", "Erstkontakt"}, {"body", "Hey [Name] ({username} auf {platform})"}});
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
    // template that was not made.
    ASSERT_TRUE(made.contains("id")) << made.dump();
    chosen = made["id"];
  }

  Json draft() {
    return call("draft_outreach_message", {{"leadId", lead}, {"templateId", chosen}});
  }

  // Both ids are kept as Json so they can be passed back and compared as they came; dump() turns
  // them into digits for the SQL.
  Json lead;
  Json chosen;
};

TEST_F(OutreachCommandsTest, TemplatesAreKeptAsWritten) {
  // A body of nothing but whitespace is refused on creation, yet spaces around real text are kept
  // and an empty name is fine.
  EXPECT_EQ(call("create_outreach_template", {{"name", "T"}, {"body", " \n "}}),
            message_of("Der Nachrichtentext darf nicht leer sein."));
  const Json spaced = call("create_outreach_template", {{"name", ""}, {"body", "  Hallo  "}});
  EXPECT_EQ(spaced["body"], "  Hallo  ");
  EXPECT_EQ(spaced["name"], "");
  EXPECT_EQ(spaced["isDefault"], false);

  // Editing is laxer than creating: an empty body is accepted here.
  const Json edited =
      call("update_outreach_template", {{"id", chosen}, {"name", "Neu"}, {"body", ""}});
  EXPECT_EQ(edited["name"], "Neu");
  EXPECT_EQ(edited["body"], "");

  // Made in the same second: listed in the order they were made.
  const Json listed = call("list_outreach_templates");
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["id"], chosen);
  EXPECT_EQ(listed[1]["id"], spaced["id"]);

  // Once the template belongs to another account, the update fails with the general database text,
  // the list shrinks to one, and the stored name is still "Neu".
  live.exec("UPDATE outreach_templates SET scope = 'cloud:o2' WHERE id = " + chosen.dump());
  EXPECT_EQ(call("update_outreach_template", {{"id", chosen}, {"name", "x"}, {"body", "y"}}),
            message_of(kDatabaseText));
  EXPECT_EQ(call("list_outreach_templates").size(), 1u);
  EXPECT_EQ(live.text("SELECT name FROM outreach_templates WHERE id = " + chosen.dump()), "Neu");
}

TEST_F(OutreachCommandsTest, AMessageGoesFromDraftToSentByHand) {
  const Json first = draft();
  // Both placeholder styles are filled, [Name] as well as {username}, and the platform appears
  // under its display name, not as the stored "tiktok".
  EXPECT_EQ(first["draftedText"], "Hey Anna (anna.k auf TikTok)");
  EXPECT_EQ(first["status"], "drafted");
  EXPECT_EQ(first["leadId"], lead);
  EXPECT_EQ(first["approvedAt"], nullptr);
  // Pins the number of keys, so a field added to the message JSON has to be added here on purpose.
  EXPECT_EQ(first.size(), 9u);
  const Json second = draft();  // drafts do not stop a further draft
  ASSERT_TRUE(second.contains("id")) << second.dump();

  const Json approved = call("approve_outreach_message", {{"id", first["id"]}});
  EXPECT_EQ(approved["status"], "approved");
  EXPECT_TRUE(approved["approvedAt"].is_string());
  EXPECT_EQ(audits("outreach_message_approved"), 1);
  // The first message is now approved, and that blocks another draft for the same lead and
  // template; the count stays at the two made before.
  EXPECT_EQ(draft(), message_of("Für diesen Lead wurde mit diesem Template bereits eine Nachricht "
                                "vorbereitet oder gesendet."));
  EXPECT_EQ(count("SELECT count(*) FROM outreach_messages"), 2);

  const Json sent = call("mark_outreach_sent", {{"id", first["id"]}});
  EXPECT_EQ(sent["status"], "sent_manually");
  EXPECT_EQ(sent["approvedAt"], approved["approvedAt"]);
  EXPECT_TRUE(sent["markedSentAt"].is_string());
  // Sending also moves the lead: from new to contacted, with a score of 25 and both contact times
  // set.
  const Json contacted = call("list_leads")[0];
  EXPECT_EQ(contacted["status"], "contacted");
  EXPECT_EQ(contacted["aiScore"], 25);
  EXPECT_TRUE(contacted["firstContactAt"].is_string());
  EXPECT_TRUE(contacted["lastContactAt"].is_string());
  EXPECT_EQ(audits("outreach_message_marked_sent"), 1);

  EXPECT_EQ(call("skip_outreach_message", {{"id", second["id"]}}), Json(nullptr));
  const Json messages = call("list_outreach_messages_for_lead", {{"leadId", lead}});
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0]["status"], "sent_manually");
  EXPECT_EQ(messages[1]["status"], "skipped");
  // The two entries are the approval and the sending; skipping leaves none.
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs WHERE entity_type = 'outreach_message'"), 2);

  // Deleting the lead takes its messages along, and listing them afterwards gives an empty array,
  // not an error.
  EXPECT_EQ(call("delete_lead", {{"id", lead}}), Json(nullptr));
  EXPECT_EQ(count("SELECT count(*) FROM outreach_messages"), 0);
  EXPECT_EQ(audits("lead_deleted"), 1);
  EXPECT_EQ(call("list_outreach_messages_for_lead", {{"leadId", lead}}), Json::array());
}

TEST_F(OutreachCommandsTest, SendingKeepsALeadThatHasMovedOn) {
  ASSERT_EQ(call("update_lead_status", {{"id", lead}, {"status", "replied"}}), Json(nullptr));
  const Json message = draft();
  // A message can be marked sent straight from drafted; approvedAt then stays null.
  ASSERT_EQ(call("mark_outreach_sent", {{"id", message["id"]}})["approvedAt"], nullptr);
  // An old, recognisable date, so that marking the message sent again would show if it overwrote
  // the first contact. The status and the score of 90 must survive too, not fall back to contacted
  // and 25.
  live.exec("UPDATE leads SET first_contact_at = '2025-01-01 00:00:00'");
  ASSERT_TRUE(call("mark_outreach_sent", {{"id", message["id"]}}).contains("id"));
  const Json replied = call("list_leads")[0];
  EXPECT_EQ(replied["status"], "replied");
  EXPECT_EQ(replied["aiScore"], 90);
  EXPECT_EQ(replied["firstContactAt"], "2025-01-01 00:00:00");
}

TEST_F(OutreachCommandsTest, NothingIsWrittenForAnotherAccountsLeadOrMessage) {
  const Json message = draft();
  live.exec("UPDATE outreach_messages SET scope = 'cloud:o2'");
  // All three commands must refuse before writing; the status read below is still drafted.
  for (const char* command :
       {"approve_outreach_message", "mark_outreach_sent", "skip_outreach_message"}) {
    EXPECT_EQ(call(command, {{"id", message["id"]}}), message_of(kDatabaseText)) << command;
  }
  EXPECT_EQ(live.text("SELECT status FROM outreach_messages"), "drafted");

  live.exec("UPDATE leads SET scope = 'cloud:o2'");
  EXPECT_EQ(draft(), message_of(kDatabaseText));
  // A lead that does not exist gets the same text as one held by another account, so the answer
  // does not tell the two apart.
  EXPECT_EQ(call("draft_outreach_message", {{"leadId", 999}, {"templateId", chosen}}),
            message_of(kDatabaseText));
  EXPECT_EQ(count("SELECT count(*) FROM outreach_messages"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), 0);
}

TEST_F(OutreachCommandsTest, ThePreviewNeedsNoAccount) {
  // A null value counts as missing: the placeholder stays in the text and its name is listed. The
  // platform is not given either, but it is not listed because the body does not use it.
  EXPECT_EQ(call("preview_outreach_message", {{"body", "Hallo {name}"}, {"name", nullptr}}),
            (Json{{"text", "Hallo {name}"}, {"missing", {"name"}}}));
  EXPECT_EQ(
      call("preview_outreach_message",
           {{"body", "Hallo {name}, ich habe dich auf {platform} gesehen"},
            {"name", "Anna"},
            {"platform", "tiktok"}}),
      (Json{{"text", "Hallo Anna, ich habe dich auf TikTok gesehen"}, {"missing", Json::array()}}));
}

}  // namespace
}  // namespace mirevast::networking
