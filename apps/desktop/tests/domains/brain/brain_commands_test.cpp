// The brain commands against the loopback hosted backend: what they answer signed out, the hub
// and cluster counts, one page of a hub's nodes and the next with the hub's total (under the
// service's row cap too), the whole constellation, search and relationships, and the writes
// with the checks that run before anything is sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "domains/brain/brain_cloud.hpp"
#include "domains/brain/brain_fixture.hpp"
#include "support/live_commands_test.hpp"

namespace mirevast::brain {
namespace {

using testing::message_of;

// Collects one text field from each entry, in list order. A value that is not text throws and so
// fails the test.
std::vector<std::string> ids(const Json& list, std::string_view key = "id") {
  std::vector<std::string> seen;
  for (const Json& item : list) {
    seen.push_back(item[key].get<std::string>());
  }
  return seen;
}

TEST_F(BrainGraphTest, SignedOutReadsAnswerNullAndWritesFalseWithoutARequest) {
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  // Signing in during the set-up has already sent requests; without this the final check for an
  // empty log could not hold.
  backend.clear_requests();
  EXPECT_EQ(call("brain_list_hubs"), Json(nullptr));
  // The hub does not exist, yet the answer is null and not an error: the session is checked before
  // the hub.
  EXPECT_EQ(call("brain_list_nodes", {{"hub", "nope"}}), Json(nullptr));
  EXPECT_EQ(call("brain_constellation"), Json(nullptr));
  EXPECT_EQ(call("brain_search", {{"query", "   "}}), Json(nullptr));
  EXPECT_EQ(call("brain_list_hypotheses"), Json(nullptr));
  // The unknown class is not reported either; a write without a session answers false first.
  EXPECT_EQ(call("brain_create_node", {{"hub", "knowledge"},
                                       {"nodeType", "Fact"},
                                       {"label", "A"},
                                       {"confidenceClass", "nope"}}),
            Json(false));
  EXPECT_EQ(
      call("brain_link_nodes", {{"fromNodeId", "a"}, {"toNodeId", "b"}, {"relationType", "nope"}}),
      Json(false));
  // A missing argument is reported even when signed out, so the arguments are read before the
  // session is checked.
  EXPECT_EQ(call("brain_list_clusters"), Json("„hub“ fehlt."));
  // The relation types and the query plan below answer without a session, and without a request.
  const Json types = call("brain_relation_types");
  ASSERT_EQ(types.size(), 13u);
  EXPECT_EQ(types.front(), "RELATED_TO");
  EXPECT_EQ(types.back(), "SUPERSEDES");
  EXPECT_EQ(call("brain_plan_query", {{"message", "Wie läuft mein Geschäft mit Aktien?"}}),
            Json({"commerce", "invoices", "banking", "payouts", "goals"}));
  EXPECT_EQ(call("brain_plan_query", {{"message", ""}}), Json::array());
  EXPECT_EQ(call("brain_plan_query"), Json("„message“ fehlt."));
  EXPECT_TRUE(backend.requests().empty());
  sign_in(account::kOlga);
}

class BrainCountsTest : public BrainGraphTest {
 protected:
  // A skip in the base set-up only leaves that function, so it has to be asked for here before the
  // backend is used.
  void SetUp() override {
    BrainGraphTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    // These five memories and the two active nodes below make up the preferences count of 7.
    for (int i = 0; i < 5; ++i) {
      backend.query(
          "INSERT INTO memories (id, organization_id, type, content) VALUES "
          "(?, 'o1', 'preference', 'p')",
          {"pref-" + std::to_string(i)});
    }
    // Belongs to another organisation; a count of 8 would mean that the organisation filter is
    // gone.
    backend.execute(
        "INSERT INTO memories (id, organization_id, type, content) VALUES "
        "('other-org', 'o2', 'preference', 'p')");
    const std::string a = node("preferences", "Style", "kurz");
    const std::string b = node("preferences", "Tone", "du");
    // A deleted node must not be counted, although it shares its type with an active one.
    node("preferences", "Style", "alt", "deleted");
    // Three RELATED_TO edges and one active PART_OF edge give the relationships count of 4. The
    // deleted edge at the end would make it 5.
    for (int i = 0; i < 3; ++i) {
      testing::add_knowledge_edge(backend, "o1", a, b, "RELATED_TO");
    }
    testing::add_knowledge_edge(backend, "o1", b, a, "PART_OF");
    testing::add_knowledge_edge(backend, "o1", b, a, "PART_OF", "deleted");
  }
};

TEST_F(BrainCountsTest, TwentyHubsInCatalogueOrderWithTableRowsAndNodesAdded) {
  backend.clear_requests();
  const Json hubs = call("brain_list_hubs");
  ASSERT_TRUE(hubs.is_array()) << hubs.dump();
  ASSERT_EQ(hubs.size(), 20u);
  std::size_t referenced = 0;
  for (const Json& hub : hubs) {
    // The keys are collected in the order they were written, so the comparison fixes their order
    // as well as their names.
    std::vector<std::string> keys;
    for (const auto& [key, value] : hub.items()) {
      keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "label", "branch", "count", "referenced"}));
    // A bool adds 0 or 1, so this counts the hubs whose flag is set.
    referenced += hub["referenced"].get<bool>();
  }
  EXPECT_EQ(referenced, 13u);
  EXPECT_EQ(ids(hubs).front(), "identity");
  EXPECT_EQ(hubs[1]["id"], "preferences");
  EXPECT_EQ(hubs[1]["count"], 7);
  EXPECT_EQ(hubs[5]["id"], "relationships");
  EXPECT_EQ(hubs[5]["count"], 4);
  // The organisation lookup is left out by graph_requests, so the number covers the counting
  // requests alone.
  EXPECT_EQ(graph_requests().size(), 33u);
  for (const auto& request : backend.requests()) {
    // Each count asks for the exact total but for the first row only, so the number comes from the
    // header and hardly any data travels. The organisation lookup is an ordinary read and is
    // exempt.
    if (request.path() != "/rest/v1/organization_members") {
      EXPECT_EQ(request.header("Prefer"), "count=exact");
      EXPECT_EQ(request.header("Range"), "0-0");
    }
  }
}

TEST_F(BrainCountsTest, ClustersGroupEdgesAndNodesOrCountTheStaticOnes) {
  // The clusters are sorted by byte, so PART_OF comes first, and its deleted edge is not counted.
  EXPECT_EQ(call("brain_list_clusters", {{"hub", "relationships"}}).dump(),
            R"([{"hub":"relationships","id":"PART_OF","label":"PART_OF","count":1},)"
            R"({"hub":"relationships","id":"RELATED_TO","label":"RELATED_TO","count":3}])");
  EXPECT_EQ(ids(call("brain_list_clusters", {{"hub", "preferences"}})),
            (std::vector<std::string>{"confirmed", "pending"}));
  const Json preferences = call("brain_list_clusters", {{"hub", "preferences"}});
  // The five seeded memories name no validation status in their insert and are counted as
  // confirmed. The knowledge nodes of types Style and Tone form no clusters here, so the clusters
  // add up differently from the hub's count of 7.
  EXPECT_EQ(preferences[0]["count"], 5);
  EXPECT_EQ(call("brain_list_clusters", {{"hub", "commerce"}}), Json::array());
  EXPECT_EQ(call("brain_list_clusters", {{"hub", "Goals"}}),
            message_of("Unerwartete Antwort vom Cloud-Dienst: Unbekannter Bereich „Goals“."));
}

TEST_F(BrainCountsTest, ClusterReadsPageToTheTotalUnderTheRowCap) {
  // With two rows per answer, three nodes need a second read. A reader that stopped after the
  // first answer would report 2.
  backend.set_max_rows(2);
  for (int i = 0; i < 3; ++i) {
    node("people", "Kunde", "k" + std::to_string(i));
  }
  EXPECT_EQ(call("brain_list_clusters", {{"hub", "people"}}).dump(),
            R"([{"hub":"people","id":"Kunde","label":"Kunde","count":3}])");
}

TEST_F(BrainCountsTest, AFailingCountFailsTheWholeList) {
  // One missing table is enough to fail the command. A list that showed this hub with 0 would be
  // indistinguishable from an empty table.
  backend.execute("DROP TABLE trading_analyses");
  EXPECT_EQ(call("brain_list_hubs"), message_of("Unerwartete Antwort vom Cloud-Dienst."));
}

// The payouts hub over ten payouts (pay-0 oldest) and three knowledge nodes (n0 oldest).
class BrainPayoutsHubTest : public BrainGraphTest {
 protected:
  void SetUp() override {
    BrainGraphTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    // created_at runs from 2025-02-10 to 2025-02-19, so pay-9 is the newest. occurred_on is the
    // same in all ten rows and cannot produce the expected order. Starting at 10 keeps the day at
    // two digits.
    for (int i = 0; i < 10; ++i) {
      backend.query(
          "INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, description, "
          "created_at) VALUES (?, 'o1', '2025-01-01', 100, ?, ?)",
          {"pay-" + std::to_string(i), "Auszahlung " + std::to_string(i),
           "2025-02-" + std::to_string(10 + i)});
    }
    for (int i = 0; i < 3; ++i) {
      node("payouts", "Fact", "n" + std::to_string(i), "active",
           "2025-03-0" + std::to_string(i + 1));
    }
  }
};

TEST_F(BrainPayoutsHubTest, ATableHubPagesKnowledgeNodesThenItsRowsWithoutLosingAny) {
  // With a limit the answer is an object with items. The page holds the three nodes and then seven
  // rows, pay-9 down to pay-3.
  const Json first = call("brain_list_nodes", {{"hub", "payouts"}, {"limit", 10}})["items"];
  ASSERT_EQ(first.size(), 10u) << first.dump();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(first[i]["editable"].get<bool>());
  }
  EXPECT_EQ(first[3]["refTable"], "payouts");
  EXPECT_EQ(first[3]["confidenceClass"], "system_observed");
  EXPECT_FALSE(first[3]["editable"].get<bool>());
  EXPECT_EQ(first[3]["id"], "pay-9");
  // The offset counts across both sources: 10 less the three nodes is row 7 of the payouts, which
  // is pay-2 when the newest comes first.
  const Json second = call("brain_list_nodes", {{"hub", "payouts"}, {"limit", 10}, {"offset", 10}});
  EXPECT_EQ(ids(second["items"]), (std::vector<std::string>{"pay-2", "pay-1", "pay-0"}));
  // Without a limit, the first 100 as a plain list.
  EXPECT_EQ(call("brain_list_nodes", {{"hub", "payouts"}}).size(), 13u);

  backend.clear_requests();
  // The cluster contains characters that have a meaning in a query string, and the limit of 0 is
  // raised to 1.
  const Json one =
      call("brain_list_nodes", {{"hub", "people"}, {"cluster", "a&b c"}, {"limit", 0}});
  EXPECT_EQ(one, (Json{{"items", Json::array()}, {"total", 0}, {"offset", 0}, {"limit", 1}}));
  // The people hub sends one request here, where payouts has a source table to read besides its
  // nodes.
  ASSERT_EQ(graph_requests().size(), 1u);
  // The ampersand must travel as %26, or it would end the filter and start another parameter. The
  // space becomes %20.
  EXPECT_TRUE(graph_requests()[0].ends_with("&node_type=eq.a%26b%20c&order=created_at.desc"))
      << graph_requests()[0];
  // Ranges include both ends, so a limit of 1 at offset 0 is 0-0.
  EXPECT_EQ(backend.requests().back().header("Range"), "0-0");
  EXPECT_EQ(call("brain_list_nodes", {{"hub", "Payouts"}}),
            message_of("Unerwartete Antwort vom Cloud-Dienst: Unbekannter Bereich „Payouts“."));
  // Zero is raised, but a negative limit is refused.
  EXPECT_EQ(call("brain_list_nodes", {{"hub", "payouts"}, {"limit", -1}}),
            Json("„limit“ liegt außerhalb des erlaubten Bereichs."));
}

// The payouts hub and a Domain hub, read under a cap of two rows an answer: every page is full and
// carries the hub's total, the next page starts where the last one ended, and a page past the end
// is empty.
TEST_F(BrainPayoutsHubTest, AHubPageCarriesTheTotalAndFillsUnderTheRowCap) {
  // All three share the fixture's default created_at, so time does not tell them apart. Two share
  // the type Kunde, for the case with a cluster.
  node("people", "Kunde", "A");
  node("people", "Kunde", "B");
  node("people", "Lieferant", "C");
  backend.set_max_rows(2);
  struct Case {
    const char* hub;
    // Held as Json so that a case can pass null, which means the whole hub.
    Json cluster;
    int offset;
    int limit;
    std::vector<std::string> labels;
    int total;
  };
  // The hub is three nodes followed by ten payouts. Offset 2 with limit 2 straddles the border:
  // the last node, then the first row. Offset 5 is row 2, Auszahlung 7. Limit 3 ends exactly at
  // the border, and the total still includes the rows. Offset 20 lies past the end but keeps the
  // total of 13. With a cluster the total follows the cluster: 2 of the 3 people.
  const std::vector<Case> cases = {
      {"payouts", nullptr, 0, 5, {"n2", "n1", "n0", "Auszahlung 9", "Auszahlung 8"}, 13},
      {"payouts", nullptr, 2, 2, {"n0", "Auszahlung 9"}, 13},
      {"payouts",
       nullptr,
       5,
       5,
       {"Auszahlung 7", "Auszahlung 6", "Auszahlung 5", "Auszahlung 4", "Auszahlung 3"},
       13},
      {"payouts", nullptr, 10, 5, {"Auszahlung 2", "Auszahlung 1", "Auszahlung 0"}, 13},
      {"payouts", nullptr, 20, 5, {}, 13},
      {"payouts", nullptr, 0, 3, {"n2", "n1", "n0"}, 13},
      {"people", nullptr, 1, 5, {"B", "C"}, 3},
      {"people", "Kunde", 0, 5, {"A", "B"}, 2},
      {"relationships", nullptr, 0, 5, {}, 0},
  };
  for (const Case& c : cases) {
    const Json page =
        call("brain_list_nodes",
             {{"hub", c.hub}, {"cluster", c.cluster}, {"limit", c.limit}, {"offset", c.offset}});
    // Prints the whole page with a failure in this round, including one from the size checks
    // below.
    SCOPED_TRACE(page.dump());
    ASSERT_TRUE(page.is_object());
    std::vector<std::string> labels;
    for (const Json& entry : page["items"]) {
      labels.push_back(entry["label"].get<std::string>());
    }
    EXPECT_EQ(labels, c.labels) << c.hub << " " << c.offset;
    EXPECT_EQ(page["total"], c.total);
    EXPECT_EQ(page["offset"], c.offset);
    EXPECT_EQ(page["limit"], c.limit);
  }
  // A limit that is too high is lowered to 500, and the answer reports the limit actually used.
  EXPECT_EQ(call("brain_list_nodes", {{"hub", "payouts"}, {"limit", 900}})["limit"], 500);
  EXPECT_EQ(call("brain_list_nodes", {{"hub", "payouts"}, {"limit", 5}, {"offset", -5}}),
            Json("„offset“ liegt außerhalb des erlaubten Bereichs."));
  // A fraction is refused for its type, with another wording than a whole number outside the
  // range; it is not rounded.
  EXPECT_EQ(call("brain_list_nodes", {{"hub", "payouts"}, {"limit", 2.5}}),
            Json("„limit“ muss eine ganze Zahl sein."));
}

TEST_F(BrainGraphTest, TheConstellationListsAtMost120NodesPerHubAndOnlyEdgesBetweenThem) {
  // Far more rows than one hub may show, so the limit per hub has to take effect.
  for (int i = 0; i < 300; ++i) {
    backend.query(
        "INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, description) "
        "VALUES (?, 'o1', '2025-01-01', 100, 'x')",
        {"pay-" + std::to_string(i)});
  }
  const std::string a = node("people", "Kunde", "A");
  const std::string b = node("people", "Kunde", "B");
  testing::add_knowledge_edge(backend, "o1", a, b, "RELATED_TO");
  // Neither this edge from a node to itself nor the next one, whose target is not among the nodes,
  // may be drawn.
  testing::add_knowledge_edge(backend, "o1", a, a, "RELATED_TO");
  testing::add_knowledge_edge(backend, "o1", a, "elsewhere", "RELATED_TO");
  backend.clear_requests();
  const Json constellation = call("brain_constellation");
  ASSERT_TRUE(constellation.is_object()) << constellation.dump();
  // The total counts what exists, 300 + 2, while the nodes are cut per hub: 120 + 2 = 122.
  EXPECT_EQ(constellation["total"], 302);
  EXPECT_EQ(constellation["nodes"].size(), 122u);
  ASSERT_EQ(constellation["edges"].size(), 1u);
  // The edge's id is taken from the answer itself, so this line fixes the other fields and the key
  // order, not the id.
  EXPECT_EQ(constellation["edges"][0].dump(), Json({{"id", constellation["edges"][0]["id"]},
                                                    {"from", a},
                                                    {"to", b},
                                                    {"relationType", "RELATED_TO"},
                                                    {"confidenceClass", "system_observed"}})
                                                  .dump());
  const auto requests = graph_requests();
  EXPECT_TRUE(std::ranges::any_of(
      requests, [](const std::string& r) { return r.starts_with("GET /rest/v1/payouts?"); }));
  // The range includes both ends, so 0-119 asks for 120 rows.
  EXPECT_TRUE(std::ranges::any_of(backend.requests(), [](const auto& r) {
    return r.path() == "/rest/v1/payouts" && r.header("Range") == "0-119";
  }));
  // It shows no hub's total, so its node reads leave the counting to the hub summaries.
  for (const auto& request : backend.requests()) {
    // Requests for 0-0 are the summaries' counts, which do ask for a total, so they are left out
    // here.
    if (request.path() == "/rest/v1/payouts" && request.header("Range") != "0-0") {
      EXPECT_EQ(request.header("Prefer"), "") << request.target;
    }
  }
  // The edges are read beside the nodes, newest first, the id breaking ties.
  EXPECT_TRUE(std::ranges::any_of(requests, [](const std::string& r) {
    return r.starts_with("GET /rest/v1/knowledge_edges?select=id,from_node_id") &&
           r.ends_with("&status=eq.active&order=created_at.desc,id.asc");
  }));
  // Written as text, each node reads as the node list writes it.
  const Json people = call("brain_list_nodes", {{"hub", "people"}, {"limit", 200}})["items"];
  for (const Json& listed : people) {
    const auto drawn = std::ranges::find(constellation["nodes"], listed["id"],
                                         [](const Json& n) { return n["id"]; });
    ASSERT_NE(drawn, constellation["nodes"].end()) << listed;
    // Comparing the written text also catches a different order of the keys.
    EXPECT_EQ(drawn->dump(), listed.dump());
  }
}

TEST_F(BrainGraphTest, SearchAndRelationshipsReadTheRemoteFunctions) {
  backend.clear_requests();
  // When signed in, a blank query gives an empty list instead of null, and nothing is sent.
  EXPECT_EQ(call("brain_search", {{"query", "   "}}), Json::array());
  EXPECT_TRUE(backend.requests().empty());
  // Inserted directly because the node helper takes its domain as text and this node must have
  // none.
  backend.query(
      "INSERT INTO knowledge_nodes (id, organization_id, domain, node_type, label) "
      "VALUES ('n-free', 'o1', NULL, 'Fact', 'Kunde A zahlt spät')");
  const std::string b = node("people", "Kunde", "Kunde B");
  testing::add_knowledge_edge(backend, "o1", "n-free", b, "RELATED_TO");
  // The limit is lowered to 200, but the query keeps its leading space. No label has a space
  // before Kunde A, so this search finds nothing.
  const Json hits = call("brain_search", {{"query", " Kunde A"}, {"limit", 500}});
  EXPECT_EQ(last_body(), R"({"org_id":"o1","p_limit":200,"p_query":" Kunde A"})");
  const Json found = call("brain_search", {{"query", "zahlt"}});
  ASSERT_EQ(found.size(), 1u) << found.dump();
  // A node without a domain is shown under knowledge, with its type as the cluster.
  EXPECT_EQ(found[0]["hub"], "knowledge");
  EXPECT_EQ(found[0]["cluster"], "Fact");
  EXPECT_TRUE(found[0]["editable"].get<bool>());
  EXPECT_EQ(hits, Json::array());

  const Json relationships = call("brain_node_relationships", {{"nodeId", b}});
  ASSERT_EQ(relationships.size(), 1u) << relationships.dump();
  std::vector<std::string> keys;
  for (const auto& [key, value] : relationships[0].items()) {
    keys.push_back(key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"edgeId", "relationType", "direction", "otherNodeId",
                                            "otherLabel", "otherNodeType", "otherHub",
                                            "confidenceClass"}));
  // The edge runs from n-free to the node asked about, so it is incoming. Unlike the search, the
  // relationship leaves the missing domain as null.
  EXPECT_EQ(relationships[0]["direction"], "in");
  EXPECT_EQ(relationships[0]["otherHub"], Json(nullptr));
}

TEST_F(BrainGraphTest, ACreatedNodeGoesOutAsGivenAndRefusalsSendNothing) {
  EXPECT_EQ(
      call("brain_create_node", {{"hub", "knowledge"}, {"nodeType", "Fact"}, {"label", " A "}}),
      Json(true));
  // The class was not given and defaults to user_confirmed, the missing summary goes out as null,
  // and the label keeps its spaces.
  EXPECT_EQ(last_body(),
            R"({"org_id":"o1","p_confidence_class":"user_confirmed","p_domain":"knowledge",)"
            R"("p_label":" A ","p_node_type":"Fact","p_summary":null})");
  EXPECT_EQ(call("brain_list_nodes", {{"hub", "knowledge"}})[0]["label"], " A ");

  backend.clear_requests();
  // Each case has one wrong value. The relationships hub exists and can be listed, but it takes no
  // nodes, so it is refused with the wording for an unknown hub.
  const std::pair<Json, std::string> refused[] = {
      {{{"hub", "knowledge"},
        {"nodeType", "Fact"},
        {"label", "A"},
        {"confidenceClass", "User_confirmed"}},
       "Unerwartete Antwort vom Cloud-Dienst: Unbekannte Sicherheitsstufe „User_confirmed“."},
      {{{"hub", "nope"}, {"nodeType", "Fact"}, {"label", "A"}},
       "Unerwartete Antwort vom Cloud-Dienst: Unbekannter Bereich „nope“."},
      {{{"hub", "relationships"}, {"nodeType", "Fact"}, {"label", "A"}},
       "Unerwartete Antwort vom Cloud-Dienst: Unbekannter Bereich „relationships“."},
  };
  for (const auto& [args, message] : refused) {
    EXPECT_EQ(call("brain_create_node", args), message_of(message)) << args.dump();
  }
  // Not even the organisation lookup was sent, so these checks run before it.
  EXPECT_TRUE(backend.requests().empty());
  EXPECT_EQ(call("brain_create_node",
                 {{"hub", "knowledge"}, {"nodeType", "Fact"}, {"label", "key sk_live_123"}}),
            message_of(kCredentialRefusal));
}

TEST_F(BrainGraphTest, EditsLinksAndReviewsReachTheirFunctions) {
  const std::string a = node("people", "Kunde", "A");
  const std::string b = node("people", "Kunde", "B");
  // An empty summary is sent as empty text; it is not turned into null or dropped.
  EXPECT_EQ(call("brain_update_node", {{"nodeId", a}, {"label", "A2"}, {"summary", ""}}),
            Json(true));
  EXPECT_EQ(
      last_body(),
      Json({{"org_id", "o1"}, {"p_label", "A2"}, {"p_node_id", a}, {"p_summary", ""}}).dump());
  EXPECT_EQ(
      call("brain_link_nodes",
           {{"fromNodeId", a}, {"toNodeId", b}, {"relationType", "related_to"}}),
      message_of("Unerwartete Antwort vom Cloud-Dienst: Unbekannte Beziehungsart „related_to“."));
  EXPECT_EQ(
      call("brain_link_nodes", {{"fromNodeId", a}, {"toNodeId", b}, {"relationType", "WORKS_ON"}}),
      Json(true));
  // Shows that the edge has been stored, before the next call removes it.
  EXPECT_EQ(call("brain_list_clusters", {{"hub", "relationships"}})[0]["id"], "WORKS_ON");
  EXPECT_EQ(call("brain_unlink_nodes",
                 {{"fromNodeId", a}, {"toNodeId", b}, {"relationType", "WORKS_ON"}}),
            Json(true));
  EXPECT_EQ(call("brain_supersede_node", {{"nodeId", b}, {"label", "B2"}}), Json(true));
  // The replacement takes the place of B and comes first, because it is newer than the fixture's
  // default date that A2 still carries.
  EXPECT_EQ(ids(call("brain_list_nodes", {{"hub", "people"}}), "label"),
            (std::vector<std::string>{"B2", "A2"}));
  // The text "true" is not taken for the boolean. Leaving the argument out, as below, means false.
  EXPECT_EQ(call("brain_delete_node", {{"nodeId", a}, {"hard", "true"}}),
            Json("„hard“ muss wahr oder falsch sein."));
  EXPECT_EQ(call("brain_delete_node", {{"nodeId", a}}), Json(true));
  EXPECT_EQ(last_body(), Json({{"org_id", "o1"}, {"p_hard", false}, {"p_node_id", a}}).dump());

  // lp2 belongs to another organisation: it must not be listed, and reviewing it at the end must
  // fail.
  backend.execute(
      "INSERT INTO learned_patterns (id, organization_id, pattern_type, description, created_at) "
      "VALUES ('lp1', 'o1', 'timing', 'Zahlt spät', '2025-01-01'), "
      "('lp2', 'o2', 'timing', 'fremd', '2025-01-02')");
  EXPECT_EQ(call("brain_list_hypotheses").dump(),
            R"([{"id":"lp1","patternType":"timing","description":"Zahlt spät","hypothesis":null,)"
            R"("source":"system","status":"pending_confirmation","createdAt":"2025-01-01"}])");
  EXPECT_EQ(call("brain_review_hypothesis", {{"patternId", "lp1"}, {"decision", "Confirmed"}}),
            message_of("Unerwartete Antwort vom Cloud-Dienst: Die Entscheidung muss „confirmed“ "
                       "oder „rejected“ sein, nicht „Confirmed“."));
  EXPECT_EQ(call("brain_review_hypothesis", {{"patternId", "lp1"}, {"decision", "confirmed"}}),
            Json(true));
  // A decided hypothesis leaves the list.
  EXPECT_EQ(call("brain_list_hypotheses"), Json::array());
  EXPECT_EQ(call("brain_review_hypothesis", {{"patternId", "lp2"}, {"decision", "rejected"}}),
            message_of("Unerwartete Antwort vom Cloud-Dienst."));
}

}  // namespace
}  // namespace mirevast::brain
