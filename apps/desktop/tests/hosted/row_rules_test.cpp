// A user of one organisation can neither read, change, delete nor create the rows of another
// through any route of the stand-in, however the request is phrased; per-user tables, the
// membership table and the handlers of database and hosted functions follow the same line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosted/hosted_fixture.hpp"

namespace mirevast::testing {
namespace {

class HostedRowRules : public HostedFixture {
 protected:
  HostedRowRules() {
    backend.execute(R"sql(
      CREATE TABLE notes (
        id TEXT PRIMARY KEY,
        organization_id TEXT NOT NULL,
        body TEXT NOT NULL
      );
      INSERT INTO notes VALUES ('a1', 'org-a', 'Alpha eins'), ('a2', 'org-a', 'Alpha zwei'),
                               ('b1', 'org-b', 'Beta geheim');
      CREATE TABLE preferences (user_id TEXT PRIMARY KEY, theme TEXT);
      CREATE TABLE holidays (day TEXT PRIMARY KEY, name TEXT);
      INSERT INTO holidays VALUES ('2025-10-03', 'Tag der Deutschen Einheit');
    )sql");
    backend.query("INSERT INTO preferences VALUES (?, 'dunkel'), (?, 'hell')", {alice_id, bob_id});
  }

  Json betas_note() {
    return backend.query("SELECT organization_id, body FROM notes WHERE id = 'b1'");
  }

  void expect_beta_untouched() {
    EXPECT_EQ(betas_note(), Json::parse(R"([{"organization_id":"org-b","body":"Beta geheim"}])"));
  }
};

TEST_F(HostedRowRules, ReadsSeeOnlyTheOwnOrganisationHoweverTheyAsk) {
  for (const std::string& query : std::vector<std::string>{
           "",
           "&organization_id=eq.org-b",
           "&id=eq.b1",
           "&or=(organization_id.eq.org-b,id.eq.b1)",
           "&or=(id.eq.b1,and(organization_id.neq.org-a,body.ilike.*))",
           "&organization_id=in.(org-a,org-b)",
           "&body=imatch.geheim",
       }) {
    const Json rows = rows_for(kAlice, "/rest/v1/notes?select=id,organization_id" + query);
    for (const auto& row : rows) {
      EXPECT_EQ(row["organization_id"], "org-a") << query;
    }
  }
  const auto counted =
      send_as(kAlice, "GET", "/rest/v1/notes?select=id", "", {{"Prefer", "count=exact"}});
  EXPECT_EQ(counted->get_header_value("Content-Range"), "0-1/2");  // B's rows are not counted
  EXPECT_EQ(rows_for(kBob, "/rest/v1/notes?select=id"), Json::parse(R"([{"id":"b1"}])"));
}

TEST_F(HostedRowRules, UpdatesAndDeletesPassOverAnotherOrganisationsRows) {
  const auto patched = send_as(kAlice, "PATCH", "/rest/v1/notes?id=eq.b1",
                               R"({"body":"überschrieben"})", kReturnRows);
  ASSERT_TRUE(patched);
  EXPECT_EQ(body_of(patched), Json::array());
  const auto patched_all = send_as(kAlice, "PATCH", "/rest/v1/notes?or=(id.eq.b1,id.eq.a1)",
                                   R"({"body":"geändert"})", kReturnRows);
  EXPECT_EQ(body_of(patched_all), Json::parse(R"([{"id":"a1","organization_id":"org-a",)"
                                              R"("body":"geändert"}])"));
  const auto moved =
      send_as(kAlice, "PATCH", "/rest/v1/notes?id=eq.a2", R"({"organization_id":"org-b"})");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->status, 403);
  EXPECT_EQ(body_of(moved)["code"], "42501");

  EXPECT_EQ(send_as(kAlice, "DELETE", "/rest/v1/notes?id=eq.b1")->status, 204);
  const auto deleted_all = send_as(kAlice, "DELETE", "/rest/v1/notes?select=id", "", kReturnRows);
  EXPECT_EQ(body_of(deleted_all), Json::parse(R"([{"id":"a1"},{"id":"a2"}])"));
  expect_beta_untouched();
}

TEST_F(HostedRowRules, InsertsAndUpsertsCannotWriteForAnotherOrganisation) {
  const httplib::Headers merge{{"Prefer", "resolution=merge-duplicates"}};
  struct Case {
    std::string target;
    std::string body;
    httplib::Headers headers;
  };
  for (const auto& [target, body, headers] : std::vector<Case>{
           {"/rest/v1/notes", R"({"id":"x1","organization_id":"org-b","body":"fremd"})", {}},
           {"/rest/v1/notes", R"({"id":"x2","body":"ohne Organisation"})", {}},
           {"/rest/v1/notes", R"({"id":"x3","organization_id":null,"body":"leer"})", {}},
           {"/rest/v1/notes",
            R"([{"id":"x4","organization_id":"org-a","body":"eigen"},)"
            R"({"id":"x5","organization_id":"org-b","body":"fremd"}])",
            {}},
           {"/rest/v1/notes", R"({"id":"b1","organization_id":"org-a","body":"übernommen"})",
            merge},
           {"/rest/v1/notes?on_conflict=id",
            R"({"id":"b1","organization_id":"org-b","body":"übernommen"})", merge},
       }) {
    const auto answer = send_as(kAlice, "POST", target, body, headers);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 403) << body;
    EXPECT_EQ(body_of(answer)["code"], "42501") << body;
  }
  expect_beta_untouched();
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM notes")[0]["n"], 3);
}

TEST_F(HostedRowRules, PerUserTablesMembershipsAndOrganisationsShowOnlyTheUsersOwn) {
  EXPECT_EQ(rows_for(kAlice, "/rest/v1/preferences?select=theme"),
            Json::parse(R"([{"theme":"dunkel"}])"));
  EXPECT_EQ(send_as(kAlice, "POST", "/rest/v1/preferences",
                    R"({"user_id":")" + bob_id + R"(","theme":"bunt"})",
                    {{"Prefer", "resolution=merge-duplicates"}})
                ->status,
            403);
  EXPECT_EQ(rows_for(kAlice, "/rest/v1/organization_members?select=organization_id"),
            Json::parse(R"([{"organization_id":"org-a"}])"));
  EXPECT_EQ(rows_for(kAlice, "/rest/v1/organizations?select=name"),
            Json::parse(R"([{"name":"Alpha GmbH"}])"));
  // A table without an owner column is shared.
  EXPECT_EQ(rows_for(kBob, "/rest/v1/holidays?select=day").size(), 1u);

  backend.add_membership(alice_id, "org-b");
  EXPECT_EQ(rows_for(kAlice, "/rest/v1/notes?select=id&order=id").size(), 3u);
}

TEST_F(HostedRowRules, HandlersLearnWhoCallsAndNothingMore) {
  const auto echo = [](const HostedCall& call) {
    Json seen{{"path", call.request.path}, {"body", call.body}};
    if (call.user) {
      seen["user"] = call.user->id;
      seen["organizations"] = call.user->organization_ids;
    }
    return HostedReply{200, seen.dump()};
  };
  backend.on_rpc("who_am_i", echo);
  backend.on_function("admin", echo);
  backend.on_function("shop-login", echo, FunctionAccess::publishable_key);

  const Json rpc =
      body_of(send_as(kAlice, "POST", "/rest/v1/rpc/who_am_i", R"({"p_org":"org-b"})"));
  EXPECT_EQ(rpc["user"], alice_id);
  EXPECT_EQ(rpc["organizations"], Json::parse(R"(["org-a"])"));
  EXPECT_EQ(rpc["body"]["p_org"], "org-b");  // what the caller claims is the handler's to judge
  EXPECT_EQ(body_of(send_as(kBob, "POST", "/rest/v1/rpc/who_am_i"))["body"], Json::object());

  const Json admin = body_of(send_as(kBob, "POST", "/functions/v1/admin/members", "{}"));
  EXPECT_EQ(admin["user"], bob_id);
  EXPECT_EQ(admin["path"], "/functions/v1/admin/members");
  EXPECT_EQ(send("POST", "/functions/v1/admin/members", "", "{}")->status, 401);

  const Json anonymous = body_of(send("POST", "/functions/v1/shop-login", "", "not json"));
  EXPECT_FALSE(anonymous.contains("user"));
  EXPECT_TRUE(anonymous["body"].is_null());
  EXPECT_EQ(body_of(send_as(kAlice, "GET", "/functions/v1/shop-login"))["user"], alice_id);

  const auto unknown_rpc = send_as(kAlice, "POST", "/rest/v1/rpc/nothing_here", "{}");
  EXPECT_EQ(unknown_rpc->status, 404);
  EXPECT_EQ(body_of(unknown_rpc)["code"], "PGRST202");
  EXPECT_EQ(send_as(kAlice, "POST", "/rest/v1/rpc/who_am_i", "[1]")->status, 400);
  EXPECT_EQ(send_as(kAlice, "POST", "/functions/v1/nothing-here", "{}")->status, 404);
}

}  // namespace
}  // namespace mirevast::testing
