// Writing tables through the stand-in's REST routes: inserts of one row or many, answered rows
// with "return=representation", upserts with merge-duplicates, updates and deletes by filter,
// the database's refusals as the service words them, and the service's own read-only tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosted/hosted_fixture.hpp"

namespace mirevast::testing {
namespace {

// Inserts, merges, patches and deletes products as kAlice and checks both the answer and what the
// table holds afterwards. The constructor creates the table with two rows of org-a. write() goes
// through the REST routes, while stored() reads the database directly, so that a right answer
// cannot hide a wrong write. Calls with kReturnRows get the written rows back; the plain ones are
// checked for their status and, for inserts, an empty body.
class HostedRestWrite : public HostedFixture {
 protected:
  // The NOT NULL and UNIQUE columns provoke the refusals below, and the defaults show what becomes
  // of a field that is not sent. The stocks 5 and 0 decide which rows the stock filters hit.
  HostedRestWrite() {
    backend.execute(R"sql(
      CREATE TABLE products (
        id TEXT PRIMARY KEY DEFAULT (gen_random_uuid()),
        organization_id TEXT NOT NULL,
        sku TEXT NOT NULL UNIQUE,
        name TEXT NOT NULL,
        stock INTEGER DEFAULT 0,
        listed BOOLEAN NOT NULL DEFAULT 1
      );
      INSERT INTO products (id, organization_id, sku, name, stock) VALUES
        ('p1', 'org-a', 'A-1', 'Tee', 5),
        ('p2', 'org-a', 'A-2', 'Kaffee', 0);
    )sql");
  }

  httplib::Result write(const std::string& method, const std::string& target,
                        const std::string& body, const httplib::Headers& headers = {}) {
    return send_as(kAlice, method, target, body, headers);
  }

  // Sorted by sku, so the expected rows do not depend on the order of writes. The column list goes
  // into the statement as it stands.
  Json stored(const std::string& columns = "sku, name, stock") {
    return backend.query("SELECT " + columns + " FROM products ORDER BY sku");
  }
};

TEST_F(HostedRestWrite, InsertAnswersTheRowsOnlyWhenAsked) {
  const auto quiet = write("POST", "/rest/v1/products",
                           R"({"organization_id":"org-a","sku":"A-3","name":"Kakao"})");
  ASSERT_TRUE(quiet);
  EXPECT_EQ(quiet->status, 201);
  EXPECT_TRUE(quiet->body.empty());

  const auto answered = write("POST", "/rest/v1/products?select=id,sku,stock,listed",
                              R"([{"organization_id":"org-a","sku":"A-4","name":"Saft","stock":2},)"
                              R"({"organization_id":"org-a","sku":"A-5","name":"Wasser"}])",
                              kReturnRows);
  ASSERT_TRUE(answered);
  ASSERT_EQ(answered->status, 201) << answered->body;
  const Json rows = body_of(answered);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["id"].get<std::string>().size(), 36u);  // the column's default
  EXPECT_EQ(rows[0]["sku"], "A-4");
  EXPECT_EQ(rows[0]["stock"], 2);
  EXPECT_EQ(rows[1]["stock"], nullptr);  // named by the first object only: null, as sent
  // Named by neither object, so the default 1 applies, shown as true.
  EXPECT_EQ(rows[1]["listed"], true);
  // Exactly the four selected columns: name and organization_id are written but not answered.
  EXPECT_EQ(rows[0].size(), 4u);
}

TEST_F(HostedRestWrite, RefusedInsertsChangeNothing) {
  struct Case {
    std::string body;
    int status;
    std::string code;
  };
  // In the second case A-7 could be inserted alone, but the duplicate A-1 beside it refuses the
  // whole call. A missing name is 23502, a column the table lacks PGRST204, and a body that is not
  // an object or a list of objects PGRST102.
  for (const auto& [body, status, code] : std::vector<Case>{
           {R"({"organization_id":"org-a","sku":"A-1","name":"Doppelt"})", 409, "23505"},
           {R"([{"organization_id":"org-a","sku":"A-7","name":"Neu"},)"
            R"({"organization_id":"org-a","sku":"A-1","name":"Doppelt"}])",
            409, "23505"},
           {R"({"organization_id":"org-a","sku":"A-8"})", 400, "23502"},
           {R"({"organization_id":"org-a","sku":"A-9","name":"X","colour":"rot"})", 400,
            "PGRST204"},
           {R"("just a text")", 400, "PGRST102"},
           {R"([{"organization_id":"org-a","sku":"A-9","name":"X"}, 5])", 400, "PGRST102"},
           {"{", 400, "PGRST102"},
       }) {
    const auto answer = write("POST", "/rest/v1/products", body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, status) << body;
    EXPECT_EQ(body_of(answer)["code"], code) << body;
  }
  // A-7 and A-9 are absent too, so a good row sent together with a bad one is not kept.
  EXPECT_EQ(stored("sku"), Json::parse(R"([{"sku":"A-1"},{"sku":"A-2"}])"));
}

TEST_F(HostedRestWrite, MergeDuplicatesUpdatesTheRowWithTheSameConflictColumns) {
  const httplib::Headers merge{{"Prefer", "resolution=merge-duplicates,return=representation"}};
  // Here sku decides what is a duplicate: A-1 exists and is updated, A-6 is new and inserted, both
  // in one call.
  const auto by_sku =
      write("POST", "/rest/v1/products?on_conflict=sku&select=id,sku,name,stock",
            R"([{"organization_id":"org-a","sku":"A-1","name":"Grüner Tee","stock":9},)"
            R"({"organization_id":"org-a","sku":"A-6","name":"Mate","stock":1}])",
            merge);
  ASSERT_TRUE(by_sku);
  ASSERT_EQ(by_sku->status, 201) << by_sku->body;
  const Json rows = body_of(by_sku);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["id"], "p1");  // the existing row, changed
  EXPECT_EQ(rows[0]["name"], "Grüner Tee");

  // Without on_conflict the primary key decides, so p2 is changed; sending its own sku again is no
  // duplicate.
  const auto by_key =
      write("POST", "/rest/v1/products",
            R"({"id":"p2","organization_id":"org-a","sku":"A-2","name":"Espresso"})",
            {{"Prefer", "resolution=merge-duplicates"}});
  ASSERT_TRUE(by_key);
  EXPECT_EQ(by_key->status, 201);
  EXPECT_TRUE(by_key->body.empty());
  // Of the three objects sent so far, two changed existing rows and one became a new row.
  EXPECT_EQ(stored(), Json::parse(R"([{"sku":"A-1","name":"Grüner Tee","stock":9},)"
                                  R"({"sku":"A-2","name":"Espresso","stock":0},)"
                                  R"({"sku":"A-6","name":"Mate","stock":1}])"));

  const auto unknown = write("POST", "/rest/v1/products?on_conflict=colour",
                             R"({"organization_id":"org-a","sku":"A-1","name":"X"})", merge);
  EXPECT_EQ(unknown->status, 400);
}

TEST_F(HostedRestWrite, PatchChangesTheMatchingRows) {
  // Of the stocks 5 and 0, lt.3 meets that of A-2. The row is answered with stock 12, which no
  // longer meets the filter, so the answer must come from the rows changed and not from filtering
  // again.
  const auto answered = write("PATCH", "/rest/v1/products?stock=lt.3&select=sku,stock,listed",
                              R"({"stock":12,"listed":false})", kReturnRows);
  ASSERT_TRUE(answered);
  ASSERT_EQ(answered->status, 200) << answered->body;
  EXPECT_EQ(body_of(answered), Json::parse(R"([{"sku":"A-2","stock":12,"listed":false}])"));

  const auto quiet = write("PATCH", "/rest/v1/products?sku=eq.A-1", R"({"name":"Schwarztee"})");
  ASSERT_TRUE(quiet);
  EXPECT_EQ(quiet->status, 204);
  // No match is not an error: the list of changed rows is just empty.
  const auto none = write("PATCH", "/rest/v1/products?sku=eq.Z-9", R"({"name":"X"})", kReturnRows);
  EXPECT_EQ(body_of(none), Json::array());
  // An unknown column and a list in place of one object are both refused, and the name set above
  // must survive them.
  EXPECT_EQ(write("PATCH", "/rest/v1/products?sku=eq.A-1", R"({"colour":"rot"})")->status, 400);
  EXPECT_EQ(write("PATCH", "/rest/v1/products?sku=eq.A-1", R"([{"name":"X"}])")->status, 400);
  EXPECT_EQ(stored(), Json::parse(R"([{"sku":"A-1","name":"Schwarztee","stock":5},)"
                                  R"({"sku":"A-2","name":"Kaffee","stock":12}])"));
}

TEST_F(HostedRestWrite, DeleteRemovesTheMatchingRows) {
  // The answer shows the row that was removed, so its id is still there to read.
  const auto answered = write("DELETE", "/rest/v1/products?sku=eq.A-2&select=id", "", kReturnRows);
  ASSERT_TRUE(answered);
  ASSERT_EQ(answered->status, 200) << answered->body;
  EXPECT_EQ(body_of(answered), Json::parse(R"([{"id":"p2"}])"));
  // No stock is above 100, and removing nothing still counts as success.
  const auto quiet = write("DELETE", "/rest/v1/products?stock=gt.100", "");
  ASSERT_TRUE(quiet);
  EXPECT_EQ(quiet->status, 204);
  EXPECT_EQ(stored("sku"), Json::parse(R"([{"sku":"A-1"}])"));
}

TEST_F(HostedRestWrite, TheServicesOwnTablesAreOnlyRead) {
  struct Case {
    std::string method;
    std::string target;
    std::string body;
  };
  // Belonging to an organisation does not help: kAlice is a member of org-a and still may not
  // rename it. The first and third cases would add her to org-b and end her own membership.
  for (const auto& [method, target, body] : std::vector<Case>{
           {"POST", "/rest/v1/organization_members",
            R"({"organization_id":"org-b","user_id":")" + alice_id + R"("})"},
           {"PATCH", "/rest/v1/organizations?id=eq.org-a", R"({"name":"Umbenannt"})"},
           {"DELETE", "/rest/v1/organization_members?user_id=eq." + alice_id, ""},
           {"PATCH", "/rest/v1/mirevast_account_states", R"({"status":"active"})"},
       }) {
    const auto answer = write(method, target, body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 403) << method << " " << target;
    EXPECT_EQ(body_of(answer)["code"], "42501");
  }
  // The single row for org-a shows that neither the insert nor the delete on the memberships took
  // effect.
  EXPECT_EQ(backend.query("SELECT organization_id FROM organization_members WHERE user_id = ?",
                          {alice_id}),
            Json::parse(R"([{"organization_id":"org-a"}])"));
}

}  // namespace
}  // namespace mirevast::testing
