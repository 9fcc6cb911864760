// Reading tables through the stand-in's REST routes: every filter operator, or/and groups with
// quoted values, the shown types, order, limit/offset, the "Range" header with counted totals,
// the refusals of unknown names, and values that try to become SQL.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosted/hosted_fixture.hpp"

namespace mirevast::testing {
namespace {

// Reads a table of six items as kAlice and compares ids, whole bodies, statuses and headers with
// what the query should give. The constructor builds the table directly in the backend's database.
// The queries name no organisation, so the absence of row 6, which belongs to org-b, shows that
// the backend narrows reads to the caller's own rows. ids() serves the tests about which rows come
// back, get() those about statuses, headers and refusals.
class HostedRestRead : public HostedFixture {
 protected:
  // The values tell near misses apart: a NULL qty, a NULL note, a comma and parentheses in names,
  // umlauts, and the notes a.b and axb for a literal dot. Changing one shifts expected lists, sums
  // and counts in several tests.
  HostedRestRead() {
    backend.execute(R"sql(
      CREATE TABLE items (
        id INTEGER PRIMARY KEY,
        organization_id TEXT NOT NULL,
        name TEXT NOT NULL,
        price REAL,
        qty INTEGER,
        active BOOLEAN NOT NULL DEFAULT 0,
        note TEXT,
        details JSONB
      );
      INSERT INTO items VALUES
        (1, 'org-a', 'Äpfel', 2.5, 10, 1, NULL, '{"farbe":"rot"}'),
        (2, 'org-a', 'Birne', 1.25, 3, 0, 'reif', NULL),
        (3, 'org-a', 'Banane, gelb', 0.99, NULL, 1, 'a.b', '[1,2]'),
        (4, 'org-a', 'Kiwi (grün)', 0.5, 7, 0, 'axb', NULL),
        (5, 'org-a', 'Traube', 3.0, 0, 1, 'süß', NULL),
        (6, 'org-b', 'Beta-Birne', 9.0, 99, 1, NULL, NULL);
    )sql");
  }

  // Keeps the order of the answer, so a comparison checks order as well as membership. The query
  // must already be percent-encoded.
  std::vector<int> ids(const std::string& query) {
    std::vector<int> found;
    const Json rows = rows_for(kAlice, "/rest/v1/items?select=id&" + query);
    for (const auto& row : rows) {
      found.push_back(row["id"].get<int>());
    }
    return found;
  }

  httplib::Result get(const std::string& target, const httplib::Headers& headers = {}) {
    return send_as(kAlice, "GET", target, "", headers);
  }
};

TEST_F(HostedRestRead, EachOperatorSelectsTheMatchingRows) {
  struct Case {
    std::string query;
    std::vector<int> expected;
  };
  // Row 3 has no qty and drops out of the qty comparisons: gt.3 finds 10 and 7, rows 1 and 4. A
  // bare comma splits an in list, so the quotes (%22) keep "Banane, gelb" one value.
  for (const auto& [query, expected] : std::vector<Case>{
           {"id=eq.2", {2}},
           {"name=eq.Banane%2C%20gelb", {3}},
           {"id=neq.2", {1, 3, 4, 5}},
           {"qty=gt.3", {1, 4}},
           {"qty=gte.3", {1, 2, 4}},
           {"price=lt.1", {3, 4}},
           {"price=lte.1.25", {2, 3, 4}},
           {"id=in.(1,4,99)", {1, 4}},
           {"name=in.(%22Banane,%20gelb%22,Birne)", {2, 3}},
           {"name=in.()", {}},
           {"note=is.null", {1}},
           {"note=not.is.null", {2, 3, 4, 5}},
           {"active=is.true", {1, 3, 5}},
           {"active=is.false", {2, 4}},
           {"active=eq.true", {1, 3, 5}},
           {"qty=not.eq.3", {1, 4, 5}},  // null is neither equal nor unequal
           {"name=ilike.*IRN*", {2}},
           {"name=ilike.%C3%A4PF*", {1}},  // "äpf" matches "Äpf": case is ignored beyond ASCII
           {"note=ilike.S%C3%9C_", {5}},
           {"name=imatch.^b.*e$", {2}},
           {"name=imatch.GR%C3%9CN", {4}},
           {"note=imatch.a%5C.b", {3}},  // a\.b: the dot is literal
       }) {
    EXPECT_EQ(ids(query), expected) << query;
  }
}

TEST_F(HostedRestRead, GroupsCombineConditionsAndCarryQuotedValues) {
  struct Case {
    std::string query;
    std::vector<int> expected;
  };
  // In the second case row 1 matches by id and row 4 by qty 7 with price 0.5. In the third, rows 1
  // and 5 pass by price and row 3 by its note, whose dot must not be read as a separator. In the
  // last, row 4 has the one name without an e.
  for (const auto& [query, expected] : std::vector<Case>{
           {"or=(id.eq.1,qty.lt.5)", {1, 2, 5}},
           {"or=(id.eq.1,and(qty.gt.5,price.lt.1))", {1, 4}},
           {"and=(active.is.true,or(price.gt.2,note.eq.a.b))", {1, 3, 5}},
           {"or=(id.in.(2,3),name.not.ilike.*e*)", {2, 3, 4}},
       }) {
    EXPECT_EQ(ids(query), expected) << query;
  }
  // As the lead search sends it: the whole group percent-encoded, each pattern quoted with
  // its regular-expression characters escaped.
  EXPECT_EQ(ids("or=%28name.imatch.%22kiwi%20%5C%5C%28%22%2Cnote.imatch.%22A%5C%5C.B%22%29"),
            (std::vector<int>{3, 4}));
  // Inside quotes a comma or parenthesis belongs to the value instead of ending the condition or
  // the group.
  EXPECT_EQ(ids("or=(name.eq.%22Banane,%20gelb%22,name.eq.%22Kiwi%20(gr%C3%BCn)%22)"),
            (std::vector<int>{3, 4}));
  // No note holds this text, so row 5 answers alone; the escaped quotes must not end the value
  // early.
  EXPECT_EQ(ids("or=(note.eq.%22say%20%5C%22hi%5C%22%22,id.eq.5)"), (std::vector<int>{5}));
  // Separate parameters must hold together: rows 2 and 4 pass the group, but row 2 costs 1.25.
  EXPECT_EQ(ids("id=gt.1&or=(qty.eq.3,qty.eq.7)&price=lt.1"), (std::vector<int>{4}));
}

TEST_F(HostedRestRead, RowsShowTheColumnsInTheirTypesAndTheAskedOrder) {
  const Json rows =
      rows_for(kAlice, "/rest/v1/items?select=details,name,id,price,qty,active,note&id=in.(1,3)");
  // The dumped text is compared, so the columns must follow the order of select. Stored JSON
  // appears as JSON and not as a string, and the stored 1 in active as true.
  EXPECT_EQ(rows.dump(),
            R"([{"details":{"farbe":"rot"},"name":"Äpfel","id":1,"price":2.5,"qty":10,)"
            R"("active":true,"note":null},{"details":[1,2],"name":"Banane, gelb","id":3,)"
            R"("price":0.99,"qty":null,"active":true,"note":"a.b"}])");
  const Json all = rows_for(kAlice, "/rest/v1/items?id=eq.2");
  EXPECT_EQ(all.dump(), R"([{"id":2,"organization_id":"org-a","name":"Birne","price":1.25,)"
                        R"("qty":3,"active":false,"note":"reif","details":null}])");
}

TEST_F(HostedRestRead, OrderLimitAndOffsetShapeTheList) {
  struct Case {
    std::string query;
    std::vector<int> expected;
  };
  // With active.desc the active rows 3, 1 and 5 come first, by price 0.99, 2.5 and 3.0, then 4 and
  // 2. A limit of 0 gives an empty list, not an unlimited one.
  for (const auto& [query, expected] : std::vector<Case>{
           {"order=qty.asc", {5, 2, 4, 1, 3}},  // nulls last when ascending, as on Postgres
           {"order=qty.desc", {3, 1, 4, 2, 5}},
           {"order=qty.asc.nullsfirst", {3, 5, 2, 4, 1}},
           {"order=active.desc,price.asc", {3, 1, 5, 4, 2}},
           {"order=id.desc&limit=2", {5, 4}},
           {"order=id.asc&limit=2&offset=3", {4, 5}},
           {"order=id.asc&offset=4", {5}},
           {"order=id&limit=0", {}},
       }) {
    EXPECT_EQ(ids(query), expected) << query;
  }
}

TEST_F(HostedRestRead, SumsAndCountsAddUpTheOwnRowsPerGroup) {
  // 10 + 3 + 7 + 0 gives 20: the NULL of row 3 is skipped and the 99 of org-b left out.
  EXPECT_EQ(rows_for(kAlice, "/rest/v1/items?select=qty.sum()"), Json::parse(R"([{"sum":20}])"));
  // The plain column becomes the group. Row 3 adds nothing to the sum of the active rows but is
  // counted, hence 10 and 3.
  EXPECT_EQ(rows_for(kAlice, "/rest/v1/items?select=active,qty.sum(),count()&order=active.asc"),
            Json::parse(R"([{"active":false,"sum":10,"count":2},)"
                        R"({"active":true,"sum":10,"count":3}])"));
  // No row to add: a sum of null, as on Postgres.
  EXPECT_EQ(rows_for(kAlice, "/rest/v1/items?select=qty.sum()&id=eq.99"),
            Json::parse(R"([{"sum":null}])"));
  // Comes last, since the sums above need the setting still on.
  backend.set_sums_allowed(false);
  const auto refused = get("/rest/v1/items?select=qty.sum()");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  EXPECT_EQ(body_of(refused)["code"], "PGRST123");
}

TEST_F(HostedRestRead, RangeHeaderAndExactCountsAsTheClientPagesThem) {
  struct Case {
    std::string query;
    httplib::Headers headers;
    int status;
    std::string content_range;
    std::size_t rows;
  };
  const httplib::Headers count{{"Prefer", "count=exact"}};
  const auto paged = [](const char* range) {
    return httplib::Headers{{"Prefer", "count=exact"}, {"Range-Unit", "items"}, {"Range", range}};
  };
  for (const auto& [query, headers, status, content_range, rows] : std::vector<Case>{
           {"", paged("0-1"), 206, "0-1/5", 2},
           {"", paged("3-9"), 206, "3-4/5", 2},
           {"", paged("0-24"), 200, "0-4/5", 5},
           {"", {{"Prefer", "count=exact"}, {"Range", "0-0"}}, 206, "0-0/5", 1},
           {"", {{"Range-Unit", "items"}, {"Range", "1-2"}}, 200, "1-2/*", 2},
           {"", {}, 200, "0-4/*", 5},
           {"&qty=gt.100", count, 200, "*/0", 0},
           {"&qty=gt.100", {}, 200, "*/*", 0},
           {"&limit=2&offset=1", count, 206, "1-2/5", 2},
           {"&offset=1", paged("0-1"), 206, "1-1/5", 1},
           {"", paged("5-9"), 206, "*/5", 0},
           {"", paged("6-9"), 416, "*/5", 0},
           {"&offset=50", count, 416, "*/5", 0},
       }) {
    const auto answer = get("/rest/v1/items?select=id&order=id" + query, headers);
    ASSERT_TRUE(answer);
    std::string label = query;
    for (const auto& [name, value] : headers) {
      label += " " + name + ": " + value;
    }
    EXPECT_EQ(answer->status, status) << label;
    EXPECT_EQ(answer->get_header_value("Content-Range"), content_range) << label;
    const Json body = body_of(answer);
    // The body of a 416 is an error object, whose size would count fields and not rows.
    EXPECT_EQ(status == 416 ? 0 : body.size(), rows) << label;
    if (status == 416) {
      EXPECT_EQ(body["code"], "PGRST103") << label;
    }
  }
}

TEST_F(HostedRestRead, RangesReachTheTableOnAConnectionThatIsKeptOpen) {
  httplib::Client client("127.0.0.1", backend.port());
  client.set_keep_alive(true);
  const httplib::Headers headers{{"apikey", backend.publishable_key()},
                                 {"Authorization", "Bearer " + token_of(kAlice)},
                                 {"Prefer", "count=exact"},
                                 {"Range", "1-2"}};
  for (int round = 0; round < 3; ++round) {
    const auto page = client.Get("/rest/v1/items?select=id&order=id", headers);
    ASSERT_TRUE(page);
    // Each round adds one row to org-a, so the total goes 5, 6, 7 while the range stays the same.
    EXPECT_EQ(page->get_header_value("Content-Range"), "1-2/" + std::to_string(5 + round));
    // The name looks like a Range header, its line end written as JSON escapes. It must be stored
    // as a value and not disturb the next request on the connection.
    const auto added =
        client.Post("/rest/v1/items", headers,
                    R"({"organization_id":"org-a","name":"Range: 0-0\r\n"})", "application/json");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, 201) << added->body;
  }
}

TEST_F(HostedRestRead, UnknownNamesAndMalformedQueriesAreRefused) {
  struct Case {
    std::string target;
    int status;
    std::string code;
  };
  for (const auto& [target, status, code] : std::vector<Case>{
           {"/rest/v1/items?select=id,colour", 400, "42703"},
           {"/rest/v1/items?colour=eq.rot", 400, "42703"},
           {"/rest/v1/items?or=(colour.eq.rot,id.eq.1)", 400, "42703"},
           {"/rest/v1/items?order=colour.desc", 400, "42703"},
           {"/rest/v1/items?id=like.1", 400, "PGRST100"},
           {"/rest/v1/items?id=1", 400, "PGRST100"},
           {"/rest/v1/items?or=(id.eq.1", 400, "PGRST100"},
           {"/rest/v1/items?active=is.maybe", 400, "PGRST100"},
           {"/rest/v1/items?order=id.sideways", 400, "PGRST100"},
           {"/rest/v1/items?limit=zwei", 400, "PGRST100"},
           {"/rest/v1/items?select=qty.avg()", 400, "PGRST100"},
           {"/rest/v1/items?select=colour.sum()", 400, "42703"},
           {"/rest/v1/items?name=imatch.(", 400, "XX000"},
           {"/rest/v1/sqlite_schema", 404, "PGRST205"},
           {"/rest/v1/fruit", 404, "PGRST205"},
       }) {
    const auto answer = get(target);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, status) << target;
    EXPECT_EQ(body_of(answer)["code"], code) << target;
  }
}

TEST_F(HostedRestRead, ValuesAndNamesCannotChangeTheStatement) {
  struct Case {
    std::string target;
    int status;  // 200: an empty list
  };
  // SQL inside a value is compared as text and matches no row; where a name or the end of a list
  // belongs it gives 400, and in the table's place 404. In the second case %26 and %3D must stay
  // part of the value: decoded before the query is split, they would add a condition and row 1
  // would come back.
  for (const auto& [target, status] : std::vector<Case>{
           {"/rest/v1/items?name=eq.a%27)%3B%20DROP%20TABLE%20items%3B--", 200},
           {"/rest/v1/items?id=eq.1%26or%3D(id.gt.0)", 200},
           {"/rest/v1/items?name=ilike.%25%27%20OR%20%271%27%3D%271", 200},
           {"/rest/v1/items?or=(name.eq.%22x%27)%20OR%201%3D1--%22)", 200},
           {"/rest/v1/items?id=in.(1%29%20OR%20(1%3D1)", 400},
           {"/rest/v1/items?select=id%20FROM%20items%3B--", 400},
           {"/rest/v1/items?order=id%3B%20DROP%20TABLE%20items", 400},
           {"/rest/v1/items?%22id%22=eq.1", 400},
           {"/rest/v1/items%3B%20DROP%20TABLE%20items", 404},
       }) {
    const auto answer = get(target);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, status) << target;
    if (status == 200) {
      EXPECT_EQ(body_of(answer), Json::array()) << target;
    }
  }
  // Asked of the database directly, so the rows of both organisations count and the table is shown
  // to be still there.
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM items")[0]["n"], 6);
}

}  // namespace
}  // namespace mirevast::testing
