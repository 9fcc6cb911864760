// The local lead commands: a lead made once per platform user and scored as new, stages that
// give their score with one audit row each, the search that matches its text literally,
// edits, and the refusals of the shipped build.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "domains/networking/networking_fixture.hpp"

namespace mirevast::networking {
namespace {

// Lists the member names in the order the object holds them. Json keeps insertion order, so
// comparing with a fixed list checks the order of the fields as well as their presence.
std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> out;
  for (const auto& [key, value] : object.items()) {
    out.push_back(key);
  }
  return out;
}

// Takes the plain array that the list and search commands answer when no limit is given. The order
// is kept, so a comparison also checks the ranking. A paged answer is an object, so its "items"
// would have to be passed instead.
std::vector<std::string> answered_names(const Json& leads) {
  std::vector<std::string> out;
  for (const Json& lead : leads) {
    out.push_back(lead["displayName"]);
  }
  return out;
}

TEST_F(NetworkingCommandsTest, ALeadIsMadeOncePerPlatformUser) {
  const Json lead = call("create_lead", anna());
  ASSERT_TRUE(lead.contains("id")) << lead.dump();
  EXPECT_EQ(keys(lead),
            (std::vector<std::string>{"id", "organizationId", "platform", "platformUserId",
                                      "displayName", "status", "aiScore", "sourceContentId",
                                      "firstContactAt", "lastContactAt", "createdAt"}));
  EXPECT_EQ(lead["organizationId"], 1);
  EXPECT_EQ(lead["status"], "new");
  // 40 is also the score that the stage "new" gives, so a fresh lead and one set back to "new"
  // rate the same.
  EXPECT_EQ(lead["aiScore"], 40);
  EXPECT_EQ(lead["sourceContentId"], nullptr);
  EXPECT_EQ(lead["firstContactAt"], nullptr);
  EXPECT_EQ(lead["lastContactAt"], nullptr);
  // The scope is read from the table because the answer does not carry it. "local" is the account
  // of a signed-out device.
  EXPECT_EQ(live.text("SELECT scope FROM leads"), "local");

  // Again, with blanks around it and a score the lead earned meanwhile: the same lead, as it is.
  live.exec("UPDATE leads SET ai_score = 90");
  // Platform and user id match the stored lead only after trimming, and the blank after "anna.k"
  // is a no-break space, so trimming must cover more than ASCII. The other name shows that a lead
  // found again is answered as stored, not overwritten.
  Json again = anna();
  again["platform"] = " tiktok ";
  again["platformUserId"] = "anna.k\u00a0";
  again["displayName"] = "Andere";
  const Json found = call("create_lead", again);
  EXPECT_EQ(found["id"], lead["id"]);
  EXPECT_EQ(found["aiScore"], 90);
  EXPECT_EQ(found["displayName"], "Anna");
  EXPECT_EQ(count("SELECT count(*) FROM leads"), 1);

  Json trimmed = anna();
  trimmed["platformUserId"] = "ben";
  trimmed["displayName"] = "  Ben  ";
  // An empty source id is kept as an empty string and not turned into null, unlike the name, which
  // is trimmed from "  Ben  " to "Ben".
  trimmed["sourceContentId"] = "";
  const Json ben = call("create_lead", trimmed);
  EXPECT_EQ(ben["displayName"], "Ben");
  EXPECT_EQ(ben["sourceContentId"], "");

  // One key is blank only after trimming, the other is empty from the start. Each is refused on
  // its own while the other stays valid.
  for (const auto& [key, blank] : {std::pair{"platform", " "}, {"platformUserId", ""}}) {
    Json args = anna();
    args[key] = blank;
    EXPECT_EQ(call("create_lead", args),
              message_of("Plattform und Nutzer-ID dürfen nicht leer sein."));
  }
  // Only Anna and Ben are stored; the two refused requests added no row.
  EXPECT_EQ(count("SELECT count(*) FROM leads"), 2);
}

TEST_F(NetworkingCommandsTest, AnotherAccountsLeadIsNeitherTakenNorChanged) {
  // Written with SQL because create_lead would give the row the scope "local". It shares
  // organisation 1 with the local leads, so only the scope sets it apart.
  live.exec(
      "INSERT INTO leads (organization_id, scope, platform, platform_user_id, display_name, "
      "ai_score) VALUES (1, 'cloud:o2', 'instagram', 'max', 'Max', 90)");
  const std::int64_t other = count("SELECT id FROM leads");
  Json args = anna();
  args["platform"] = "instagram";
  args["platformUserId"] = "max";
  const std::string taken = "Für diese Plattform gibt es bereits einen Lead mit dieser Nutzer-ID.";
  // The platform and user id are already used in another scope, so the create is refused.
  // Returning the row as found would hand out another account's lead.
  EXPECT_EQ(call("create_lead", args), message_of(taken));
  EXPECT_EQ(count("SELECT count(*) FROM leads"), 1);

  // An edit can run into the same collision: the caller's own lead is moved onto the platform and
  // user id of the other one, and the answer is the same text as on the create.
  const Json mine = call("create_lead", anna());
  EXPECT_EQ(call("update_lead", {{"id", mine["id"]},
                                 {"platform", "instagram"},
                                 {"platformUserId", "max"},
                                 {"displayName", "Anna"}}),
            message_of(taken));
  // These requests carry valid values, so they get past the input checks and fail on the id alone.
  // The general database text does not tell the caller that the row exists in another scope.
  for (const auto& [command, request] :
       {std::pair{"update_lead_status", Json{{"id", other}, {"status", "new"}}},
        {"delete_lead", Json{{"id", other}}},
        {"update_lead",
         Json{{"id", other}, {"platform", "x"}, {"platformUserId", "y"}, {"displayName", "z"}}}}) {
    EXPECT_EQ(call(command, request), message_of(kDatabaseText)) << command;
  }
  // SQL joins both columns into one text, "Max" and 90 giving "Max90", so one comparison shows
  // that neither the name nor the score was touched.
  EXPECT_EQ(
      live.text("SELECT display_name || ai_score FROM leads WHERE id = " + std::to_string(other)),
      "Max90");
  // Creating Anna's lead writes no audit row, and neither does a refused edit, stage change or
  // delete.
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), 0);
}

TEST_F(NetworkingCommandsTest, EachStageGivesItsScoreWithOneAuditRow) {
  const Json id = call("create_lead", anna())["id"];
  // The order matters, because "archived" depends on the lead's state before it: straight after
  // "converted" it gives 90, down from 100, and when repeated it gives 25. The other stages are
  // listed with one score each.
  const std::pair<const char*, int> stages[] = {{"contacted", 25},  {"replied", 90},
                                                {"converted", 100}, {"archived", 90},
                                                {"archived", 25},   {"new", 40}};
  for (const auto& [status, score] : stages) {
    // A stage change answers null on success, so the new score has to be read back through the
    // list, where this lead is the only row.
    ASSERT_EQ(call("update_lead_status", {{"id", id}, {"status", status}}), Json(nullptr));
    const Json lead = call("list_leads")[0];
    EXPECT_EQ(lead["status"], status);
    EXPECT_EQ(lead["aiScore"], score) << status;
    // The contact time stays null even after "contacted" and "replied"; a stage change moves the
    // status and score only.
    EXPECT_EQ(lead["firstContactAt"], nullptr);
  }
  // Six stages give six rows. The repeated "archived" counts too, so setting the status a lead
  // already has is still recorded.
  EXPECT_EQ(audits("lead_status_changed"), 6);
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs WHERE entity_type = 'lead' AND entity_id = " +
                  id.dump()),
            6);

  // A status must match exactly: a capital letter, a leading blank or an empty text is refused.
  // Unlike names, it is not trimmed first.
  for (std::string_view status : {"Replied", " new", ""}) {
    EXPECT_EQ(call("update_lead_status", {{"id", id}, {"status", status}}),
              message_of("Ungültiger Lead-Status."));
  }
  EXPECT_EQ(call("list_leads")[0]["aiScore"], 40);
  // The status is valid here, so the unknown id is what fails. The count below stays at 6, which
  // shows that a failed change leaves no audit row behind.
  EXPECT_EQ(call("update_lead_status", {{"id", 999}, {"status", "new"}}),
            message_of(kDatabaseText));
  EXPECT_EQ(audits("lead_status_changed"), 6);
}

TEST_F(NetworkingCommandsTest, TheSearchMatchesItsTextLiterally) {
  // The values hold characters that mean something in a LIKE pattern or as its escape. Read as a
  // pattern, "50%" would match "500 Rabatt" as well, so that row is there to be left out.
  for (const auto& [user, name] : {std::pair{"r1", "50% Rabatt"},
                                   {"r2", "500 Rabatt"},
                                   {"c\\d", "Carl"},
                                   {"a_b", "max"},
                                   {"ab", "Max"}}) {
    Json args = anna();
    args["platformUserId"] = user;
    args["displayName"] = name;
    ASSERT_TRUE(call("create_lead", args).contains("id"));
  }
  EXPECT_EQ(answered_names(call("search_leads", {{"query", "50%"}})),
            (std::vector<std::string>{"50% Rabatt"}));
  // The query is a single backslash. It occurs only in the user id "c\d", so finding Carl also
  // shows that the search looks at the user id and not just the name.
  EXPECT_EQ(answered_names(call("search_leads", {{"query", "\\"}})),
            (std::vector<std::string>{"Carl"}));
  EXPECT_EQ(answered_names(call("search_leads", {{"query", "a_b"}})),
            (std::vector<std::string>{"max"}));
  // The search ignores case, so "MAX" finds both spellings. Sorting puts the capital first and
  // keeps this check independent of the order in which the leads are ranked.
  std::vector<std::string> either_case = answered_names(call("search_leads", {{"query", "MAX"}}));
  std::ranges::sort(either_case);
  EXPECT_EQ(either_case, (std::vector<std::string>{"Max", "max"}));
  // A query of blanks does not mean "match nothing": it answers the same rows in the same order as
  // the plain list.
  EXPECT_EQ(call("search_leads", {{"query", "   "}}), call("list_leads"));
  EXPECT_EQ(call("list_leads").size(), 5u);
  // The status is searched too, and filtered exactly.
  EXPECT_EQ(call("search_leads", {{"query", "new"}}).size(), 5u);
  // An empty status is a filter that no lead matches, not a missing one, so the answer is an empty
  // list.
  EXPECT_EQ(call("list_leads", {{"status", ""}}), Json::array());
  EXPECT_EQ(call("list_leads", {{"status", "new"}}).size(), 5u);
  // Pages of either list, each with the count of the leads it is cut from.
  const Json found = call("search_leads", {{"query", "rabatt"}, {"limit", 1}, {"offset", 1}});
  // With a limit the answer is an object holding "total" and "items". Two names contain "rabatt",
  // so the total is 2 although limit 1 at offset 1 yields only the second of them.
  EXPECT_EQ(found["total"], 2) << found;
  EXPECT_EQ(found["items"], Json::array({call("search_leads", {{"query", "rabatt"}})[1]}));
  // Five leads in steps of two give pages of 2, 2 and 1. They share the score 40, so the joined
  // pages equal the full list only if ties are ordered the same way in each call.
  Json pages = Json::array();
  for (const int offset : {0, 2, 4}) {
    const Json page = call("list_leads", {{"status", "new"}, {"limit", 2}, {"offset", offset}});
    EXPECT_EQ(page["total"], 5) << page;
    pages.insert(pages.end(), page["items"].begin(), page["items"].end());
  }
  EXPECT_EQ(pages, call("list_leads"));
}

TEST_F(NetworkingCommandsTest, AnEditStoresTrimmedValuesAndKeepsTheScore) {
  const Json id = call("create_lead", anna())["id"];
  // Moves the score from 40 to 90 first, so that an edit which reset it to the starting value
  // would show up below.
  ASSERT_EQ(call("update_lead_status", {{"id", id}, {"status", "replied"}}), Json(nullptr));
  const Json edited = call("update_lead", {{"id", id},
                                           {"platform", " instagram "},
                                           {"platformUserId", "anna"},
                                           {"displayName", " Anna K. "}});
  EXPECT_EQ(edited["platform"], "instagram");
  EXPECT_EQ(edited["displayName"], "Anna K.");
  EXPECT_EQ(edited["aiScore"], 90);
  EXPECT_EQ(edited["status"], "replied");
  EXPECT_EQ(audits("lead_edited"), 1);
  // The edit also refuses a blank name, and its message lists the name beside platform and user
  // id. The audit count stays at 1 afterwards.
  EXPECT_EQ(call("update_lead", {{"id", id},
                                 {"platform", "instagram"},
                                 {"platformUserId", "anna"},
                                 {"displayName", " "}}),
            message_of("Plattform, Nutzer-ID und Name dürfen nicht leer sein."));
  EXPECT_EQ(audits("lead_edited"), 1);
}

// A name is stored without what breaks a line, moves a terminal's cursor or turns the text
// around, on the create and the edit; a name of nothing else is blank.
TEST_F(NetworkingCommandsTest, NamesAreStoredWithoutControlCharacters) {
  // The first text needs its explicit length, since building it from the literal alone would stop
  // at the zero byte. Only the control characters go: the escape byte is removed, but the
  // printable "[31m" after it stays.
  const std::pair<std::string, std::string> names[] = {
      {std::string("An\0na", 5), "Anna"}, {"\x1b[31mAnna\x1b[0m", "[31mAnna[0m"},
      {"Anna\r\nBcc: x", "AnnaBcc: x"},   {"\u202eannA\u2066", "annA"},
      {"\t Anna K. \u0085", "Anna K."},
  };
  for (const auto& [given, stored] : names) {
    Json args = anna();
    // The same raw text goes into the user id, so both fields are checked. The edit then sends the
    // raw name again, because it stores the name through its own request.
    args["platformUserId"] = given;
    args["displayName"] = given;
    const Json lead = call("create_lead", args);
    EXPECT_EQ(lead["displayName"], stored) << stored;
    EXPECT_EQ(lead["platformUserId"], stored) << stored;
    const Json edited = call("update_lead", {{"id", lead["id"]},
                                             {"platform", "tiktok"},
                                             {"platformUserId", stored + "2"},
                                             {"displayName", given}});
    EXPECT_EQ(edited["displayName"], stored) << stored;
  }
  Json controls_only = anna();
  // The display name is still "Anna", so the refusal comes from the user id, of which nothing
  // remains once the two control characters are gone.
  controls_only["platformUserId"] = "\x1b\x07";
  EXPECT_EQ(call("create_lead", controls_only),
            message_of("Plattform und Nutzer-ID dürfen nicht leer sein."));
}

// A user name typed with its "@" is kept without it, so the lead is found again either way and
// the page shows exactly one; an "@" alone is blank.
TEST_F(NetworkingCommandsTest, AUserNameIsStoredWithoutItsLeadingAt) {
  Json typed = anna();
  // The leading blank is trimmed and both "@" signs are dropped, not just the first.
  typed["platformUserId"] = " @@cafe-riquet-leipzig";
  const Json lead = call("create_lead", typed);
  EXPECT_EQ(lead["platformUserId"], "cafe-riquet-leipzig");
  typed["platformUserId"] = "cafe-riquet-leipzig";
  EXPECT_EQ(call("create_lead", typed)["id"], lead["id"]);
  const Json edited = call("update_lead", {{"id", lead["id"]},
                                           {"platform", "instagram"},
                                           {"platformUserId", "@ cafe.riquet@leipzig"},
                                           {"displayName", "Café Riquet"}});
  EXPECT_EQ(edited["platformUserId"], "cafe.riquet@leipzig");
  typed["platformUserId"] = " @ ";
  EXPECT_EQ(call("create_lead", typed),
            message_of("Plattform und Nutzer-ID dürfen nicht leer sein."));
  EXPECT_EQ(count("SELECT count(*) FROM leads"), 1);
}

TEST_F(NetworkingCommandsTest, TheShippedBuildRefusesEveryLocalWriteAndStillReads) {
  // The lead has to be made while the development mode still allows it; the reads at the end need
  // a row to find.
  const Json id = call("create_lead", anna())["id"];
  // The state is a reference into the command harness, so the calls that follow run in the new
  // mode.
  state.runtime_mode = runtime::RuntimeMode::production_cloud;
  const Json refusal = message_of(
      "CLOUD_REQUIRED: Diese Version von Mirevast verlangt eine aktive Cloud-Verbindung für "
      "Geschäftsdaten. Lokale Daten sind hier nur ein Lesecache — bitte melde dich an, um zu "
      "schreiben.");
  // Some of these requests are invalid in themselves: an unknown status, empty fields, a template
  // body of one blank. They must still get the refusal, which means the mode is checked before the
  // values.
  const std::pair<const char*, Json> writes[] = {
      {"create_lead", anna()},
      {"update_lead_status", {{"id", id}, {"status", "Unbekannt"}}},
      {"update_lead", {{"id", id}, {"platform", ""}, {"platformUserId", ""}, {"displayName", ""}}},
      {"delete_lead", {{"id", id}}},
      {"create_outreach_template", {{"name", "T"}, {"body", " "}}},
      {"update_outreach_template", {{"id", 1}, {"name", "T"}, {"body", "B"}}},
      {"draft_outreach_message", {{"leadId", id}, {"templateId", 1}}},
      {"approve_outreach_message", {{"id", 1}}},
      {"mark_outreach_sent", {{"id", 1}}},
      {"skip_outreach_message", {{"id", 1}}},
  };
  for (const auto& [command, request] : writes) {
    EXPECT_EQ(call(command, request), refusal) << command;
  }
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs WHERE action = 'local_business_write_blocked' "
                  "AND entity_type = 'networking' AND risk_level = 'high' AND result = 'denied'"),
            static_cast<std::int64_t>(std::size(writes)));
  // The total equals the number of refused writes, so no command wrote a second audit row of
  // another kind.
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), static_cast<std::int64_t>(std::size(writes)));
  // The lead is still listed, so the refused delete did not remove it.
  EXPECT_EQ(call("list_leads").size(), 1u);
  EXPECT_EQ(call("search_leads", {{"query", "anna"}}).size(), 1u);
  EXPECT_EQ(call("list_outreach_templates"), Json::array());
}

}  // namespace
}  // namespace mirevast::networking
