// The overview graph: its range keys and start moments, the device's seven counts of the
// current account within the range, the count of a hosted table read from the answer's
// "Content-Range", and the cloud's nine counts, ended by the first that fails.

#include "domains/goals/brain_graph.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cloud/row_count.hpp"
#include "domains/goals/cloud_goals_fixture.hpp"
#include "domains/goals/goals_fixture.hpp"
#include "support/hosted/row_range_server.hpp"
#include "support/local_http_server.hpp"

namespace mirevast::goals {
namespace {

using namespace std::chrono;

// Keys match by exact case, so "7D" is as unknown as "2w". Unknown and empty keys fall back to the
// unlimited range instead of failing.
TEST(BrainGraphRange, KeysMapExactlyAndTheStartGoesBackFromNow) {
  const std::pair<std::string_view, BrainGraphRange> keys[] = {
      {"now", BrainGraphRange::last_day},     {"7d", BrainGraphRange::last_week},
      {"30d", BrainGraphRange::last_30_days}, {"90d", BrainGraphRange::last_90_days},
      {"1y", BrainGraphRange::last_year},     {"all", BrainGraphRange::all},
      {"7D", BrainGraphRange::all},           {"ALL", BrainGraphRange::all},
      {"2w", BrainGraphRange::all},           {"", BrainGraphRange::all},
  };
  for (const auto& [key, range] : keys) {
    EXPECT_EQ(parse_brain_graph_range(key), range) << key;
  }
  // The range is taken off the given moment, not off midnight: 8 June 12:00 less seven days is 1
  // June 12:00. Milliseconds appear in the text when they are not zero. A year is 365 days, which
  // lands on 8 June 2024 here because no 29 February lies between.
  const sys_days june_8 = year{2025} / June / 8;
  EXPECT_EQ(brain_range_start(BrainGraphRange::last_week, june_8 + 12h),
            "2025-06-01T12:00:00+00:00");
  EXPECT_EQ(brain_range_start(BrainGraphRange::last_day, june_8 + 8h + 123ms),
            "2025-06-07T08:00:00.123+00:00");
  EXPECT_EQ(brain_range_start(BrainGraphRange::last_year, june_8), "2024-06-08T00:00:00+00:00");
  EXPECT_EQ(brain_range_start(BrainGraphRange::all, june_8), std::nullopt);
  // The device's range is an SQLite date modifier instead of a finished timestamp; the unlimited
  // range has neither, so no time condition applies.
  EXPECT_EQ(local_range_modifier(BrainGraphRange::last_year), "-365 days");
  EXPECT_EQ(local_range_modifier(BrainGraphRange::all), std::nullopt);
}

// Keeps the order of the "nodes" array, so each expected list also fixes the position of every
// area.
std::vector<std::int64_t> node_counts(const Json& graph) {
  std::vector<std::int64_t> counts;
  for (const Json& node : graph["nodes"]) {
    counts.push_back(node["count"]);
  }
  return counts;
}

// Same as node_counts() for the links; the last entry is the one from payouts to invoices.
std::vector<std::int64_t> edge_counts(const Json& graph) {
  std::vector<std::int64_t> counts;
  for (const Json& edge : graph["edges"]) {
    counts.push_back(edge["count"]);
  }
  return counts;
}

using Counts = std::vector<std::int64_t>;

TEST_F(GoalCommandsTest, AnEmptyProfileHasTheOrganisationAndSixEmptyAreas) {
  // Compared as dumped text, which pins labels, key order and array order too. The organisation
  // counts as 1 even in an empty profile. Six links start from it, and a seventh joins payouts to
  // invoices.
  EXPECT_EQ(call("get_brain_graph", {{"range", "all"}}).dump(),
            R"({"nodes":[{"id":"organization","label":"Business","count":1},)"
            R"({"id":"payouts","label":"Payouts","count":0},)"
            R"({"id":"invoices","label":"Rechnungen","count":0},)"
            R"({"id":"banking","label":"Banking","count":0},)"
            R"({"id":"trading","label":"Trading","count":0},)"
            R"({"id":"networking","label":"Networking","count":0},)"
            R"({"id":"goals","label":"Ziele","count":0}],)"
            R"("edges":[{"from":"organization","to":"payouts","count":0},)"
            R"({"from":"organization","to":"invoices","count":0},)"
            R"({"from":"organization","to":"banking","count":0},)"
            R"({"from":"organization","to":"trading","count":0},)"
            R"({"from":"organization","to":"networking","count":0},)"
            R"({"from":"organization","to":"goals","count":0},)"
            R"({"from":"payouts","to":"invoices","count":0}]})");
}

TEST_F(GoalCommandsTest, TheDeviceCountsTheAccountsRowsWithinTheRange) {
  // Ages are set relative to now, so the test does not depend on the day it runs. The range looks
  // at created_at, not at occurred_on: payout 1 is dated 2025-01-01 but still falls in the last
  // day. Payout 2, at 400 days, lies outside even the year. Rows scoped "cloud:o1" or
  // "unattributed" must not be counted for the local account.
  live.exec(R"sql(
INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, scope, created_at) VALUES
  (1, 1, '2025-01-01', 100, 'local', datetime('now')),
  (2, 1, '2024-01-01', 100, 'local', datetime('now', '-400 days')),
  (3, 1, '2025-01-01', 100, 'cloud:o1', datetime('now'));
INSERT INTO invoices (organization_id, invoice_number, issued_on, customer_name, subtotal_cents,
                      tax_cents, total_cents, payout_id, scope, created_at) VALUES
  (1, 'R-1', '2025-01-01', 'A', 100, 19, 119, 1, 'local', datetime('now', '-2 days')),
  (1, 'R-2', '2025-01-01', 'B', 100, 19, 119, NULL, 'local', datetime('now')),
  (1, 'R-3', '2025-01-01', 'C', 100, 19, 119, 3, 'cloud:o1', datetime('now'));
INSERT INTO bank_imports (id, organization_id, original_filename, storage_path, format, scope)
  VALUES (1, 1, 'k.csv', 'bank_imports/k.csv', 'csv', 'local');
INSERT INTO bank_transactions (organization_id, bank_import_id, occurred_on, description,
                               amount_cents, direction, scope) VALUES
  (1, 1, '2025-01-02', 'Miete', 5000, 'expense', 'local');
INSERT INTO leads (organization_id, platform, platform_user_id, display_name, scope) VALUES
  (1, 'tiktok', 'a', 'A', 'local'), (1, 'tiktok', 'b', 'B', 'unattributed');
)sql");
  call("create_business_goal", march_goal());

  const Json all = call("get_brain_graph", {{"range", "all"}});
  // Payouts 1 and 2, invoices R-1 and R-2, one transaction, no trading, lead "a" and the goal
  // created above, after the fixed 1 for the organisation.
  EXPECT_EQ(node_counts(all), (Counts{1, 2, 2, 1, 0, 1, 1}));
  // The first six repeat the area counts. The last counts invoices that carry a payout: R-1
  // qualifies, R-2 has none, and R-3 belongs to another scope.
  EXPECT_EQ(edge_counts(all), (Counts{2, 2, 1, 0, 1, 1, 1}));
  // An unknown key must give the very same graph as "all".
  EXPECT_EQ(call("get_brain_graph", {{"range", "2w"}}), all);
  EXPECT_EQ(node_counts(call("get_brain_graph", {{"range", "1y"}})), (Counts{1, 1, 2, 1, 0, 1, 1}));
  const Json day = call("get_brain_graph", {{"range", "now"}});
  // Payout 2 and the two-day-old R-1 drop out. R-1 was the one linked local invoice, so the payout
  // link falls to 0 below.
  EXPECT_EQ(node_counts(day), (Counts{1, 1, 1, 1, 0, 1, 1}));
  EXPECT_EQ(edge_counts(day).back(), 0);
}

// A hosted table answered with one "Content-Range" value, or none; its server lets the row
// range through as the service does.
class ContentRangeServer {
 public:
  // The inner handler captures status and range by value because it runs for later requests, after
  // the constructor's parameters are gone.
  explicit ContentRangeServer(int status, std::optional<std::string> range)
      : server_(
            [status, range](httplib::Server& routes) {
              routes.Get("/rest/v1/t",
                         [status, range](const httplib::Request&, httplib::Response& r) {
                           r.status = status;
                           if (range) {
                             r.set_header("Content-Range", *range);
                           }
                           // The body is the same for every status and holds no number, so a count
                           // can come from nowhere but the header.
                           r.set_content("denied", "text/plain");
                         });
            },
            0, std::make_unique<testing::hosted::RowRangeServer>()) {}

  cloud::CloudSettings settings() const { return {true, server_.url(""), "key", ""}; }

 private:
  testing::LocalHttpServer server_;
};

TEST(CloudRowCount, TheTotalIsReadFromTheContentRange) {
  struct Case {
    int status;
    std::optional<std::string> range;
    std::expected<std::int64_t, std::string> expected;
  };
  const Case cases[] = {
      {200, "0-0/57", 57},
      {206, "0-0/1234", 1234},
      {200, "*/0", 0},
      {200, "0-0/-3", -3},
      {200, "0-0/abc", std::unexpected("Unerwartete Antwort vom Cloud-Dienst.")},
      {200, std::nullopt, std::unexpected("Unerwartete Antwort vom Cloud-Dienst.")},
      {403, "0-0/57", std::unexpected("Unerwartete Antwort vom Cloud-Dienst.")},
  };
  for (const Case& c : cases) {
    const ContentRangeServer server(c.status, c.range);
    const auto counted =
        cloud::count_cloud_rows_since(server.settings(), "token", "t", "o1", std::nullopt);
    // Turns the error into its text so that value and failure can be compared in a single check.
    const auto seen = counted ? std::expected<std::int64_t, std::string>(*counted)
                              : std::unexpected(cloud::describe(counted.error()));
    EXPECT_EQ(seen, c.expected) << c.range.value_or("(none)") << ": " << (seen ? "" : seen.error());
  }
}

class CloudGraphTest : public CloudGoalsTest {
 protected:
  // The base set-up must run first, since the statements below need its backend. A skip inside it
  // returns from that function alone, so this one has to check for it and leave by itself.
  void SetUp() override {
    CloudGoalsTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    // All seven tables share one shape. The payout_id column matters for the invoices and stays
    // NULL elsewhere.
    for (const char* table :
         {"payouts", "commerce_invoices", "banking_transactions", "trading_analyses",
          "networking_leads", "memories", "knowledge_nodes"}) {
      backend.execute(std::string("CREATE TABLE ") + table +
                      " (id TEXT PRIMARY KEY, organization_id TEXT NOT NULL, payout_id TEXT, "
                      "created_at TEXT NOT NULL)");
    }
    // For organisation o1, p1 is recent and p2 dates from 2020, so they part at the seven-day
    // range. p3 is recent but belongs to o2 and must never be counted. Of the two invoices, c1 is
    // linked to a payout.
    backend.execute(R"sql(
INSERT INTO payouts VALUES ('p1', 'o1', NULL, strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
                           ('p2', 'o1', NULL, '2020-01-01T00:00:00Z'),
                           ('p3', 'o2', NULL, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'));
INSERT INTO commerce_invoices VALUES ('c1', 'o1', 'p1', strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
                                     ('c2', 'o1', NULL, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'));
INSERT INTO memories VALUES ('m1', 'o1', NULL, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'));
)sql");
  }

  // Leaves out the membership lookups, so what remains is the count requests in the order they
  // were sent.
  std::vector<testing::LoggedRequest> counts() {
    std::vector<testing::LoggedRequest> seen;
    for (const auto& request : backend.requests()) {
      if (request.path() != "/rest/v1/organization_members") {
        seen.push_back(request);
      }
    }
    return seen;
  }
};

TEST_F(CloudGraphTest, NineCountsFromOneStartInTheOrganisation) {
  // Drops what was logged before the call, so that the positions below start at its first count.
  backend.clear_requests();
  const Json graph = call("get_cloud_brain_graph", {{"range", "7d"}});
  ASSERT_TRUE(graph.is_object()) << graph.dump();
  // The organisation's 1 needs no request: eight areas plus the link from payouts to invoices make
  // the nine counts.
  EXPECT_EQ(node_counts(graph), (Counts{1, 1, 2, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(edge_counts(graph), (Counts{1, 2, 0, 0, 0, 0, 1, 0, 1}));
  EXPECT_EQ(graph["nodes"][2]["id"], "commerce");
  EXPECT_EQ(graph["nodes"][7]["label"], "Gedächtnis");
  EXPECT_EQ(graph["nodes"][8]["label"], "Wissen");

  const auto seen = counts();
  ASSERT_EQ(seen.size(), 9u);
  // Takes the time condition from the first request and requires the same ending on the others, so
  // all nine share one start moment instead of each reading the clock. The plus sign of the offset
  // must be escaped, since a bare "+" in a query is commonly read as a space.
  const std::string start = seen[0].target.substr(seen[0].target.find("&created_at=gte."));
  EXPECT_NE(start.find("%2B00:00"), std::string::npos) << start;
  for (const auto& request : seen) {
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.header("Prefer"), "count=exact");
    // Asks for at most one row; the total comes from the header, as count=exact requests.
    EXPECT_EQ(request.header("Range"), "0-0");
    EXPECT_TRUE(request.target.ends_with(start)) << request.target;
  }
  // The ninth request counts the link: invoices whose payout_id is set.
  EXPECT_EQ(seen[8].target,
            "/rest/v1/commerce_invoices?select=id&organization_id=eq.o1&"
            "payout_id=not.is.null" +
                start);

  backend.clear_requests();
  // Without a limit p2 joins p1, and the request carries no created_at condition at all.
  EXPECT_EQ(node_counts(call("get_cloud_brain_graph", {{"range", "all"}}))[1], 2);
  EXPECT_EQ(counts()[0].target, "/rest/v1/payouts?select=id&organization_id=eq.o1");
}

TEST_F(CloudGraphTest, TheFirstFailedCountEndsTheGraph) {
  // Goals are the sixth count. Five succeed, the sixth gets the 500, and the remaining three are
  // not sent. The answer is the error alone, without a partial graph and without the service's
  // "boom".
  backend.add_fault({.method = "GET",
                     .path_prefix = "/rest/v1/business_goals",
                     .status = 500,
                     .body = R"({"message":"boom"})"});
  backend.clear_requests();
  EXPECT_EQ(call("get_cloud_brain_graph", {{"range", "all"}}),
            (Json{{"message", "Unerwartete Antwort vom Cloud-Dienst."}}));
  const auto seen = counts();
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.back().path(), "/rest/v1/business_goals");
}

TEST_F(CloudGraphTest, SignedOutTheGraphIsNull) {
  // Removing the stored session signs the device out. The answer is then null, not an error
  // message, and no count goes out.
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  backend.clear_requests();
  EXPECT_EQ(call("get_cloud_brain_graph", {{"range", "all"}}), nullptr);
  EXPECT_TRUE(counts().empty());
}

}  // namespace
}  // namespace mirevast::goals
