// The cloud account's knowledge graph through get_cloud_knowledge_graph against the loopback
// backend: nothing is asked while nobody is signed in; a payout that settles an invoice is
// linked to it once, however often the graph is shown, and a payout moved to another invoice
// keeps only its new link.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "domains/brain/brain_fixture.hpp"

namespace mirevast::memory {
namespace {

// Olga's organisation holds two invoices and three payouts: one settles an invoice, one none,
// one an invoice of another organisation.
class CloudKnowledgeGraphTest : public brain::BrainGraphTest {
 protected:
  void SetUp() override {
    BrainGraphTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    backend.query(
        "INSERT INTO commerce_invoices (id, organization_id, invoice_number, issued_on, "
        "customer_name) VALUES ('inv1', 'o1', 'RE-1', '2024-04-01', 'Kundin'), "
        "('inv2', 'o1', 'RE-2', '2024-04-02', 'Kundin'), "
        "('inv9', 'o2', 'RE-9', '2024-04-02', 'Fremd')");
    backend.query(
        "INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, invoice_id) VALUES "
        "('p1', 'o1', '2024-05-01', 123450, 'inv1'), ('p2', 'o1', '2024-05-02', 500, NULL), "
        "('p3', 'o1', '2024-05-03', 700, 'inv9')");
  }

  // "from label -relation-> to label" for every edge.
  std::set<std::string> links(const Json& graph) {
    std::map<std::string, std::string> labels;
    for (const Json& node : graph["nodes"]) {
      labels[node["id"]] = node["label"];
    }
    std::set<std::string> out;
    for (const Json& edge : graph["edges"]) {
      out.insert(labels[edge["fromNodeId"]] + " -" + edge["relationType"].get<std::string>() +
                 "-> " + labels[edge["toNodeId"]]);
    }
    return out;
  }
};

TEST_F(CloudKnowledgeGraphTest, PayoutsAreLinkedToTheirInvoiceOnceAndMoveWithIt) {
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  backend.clear_requests();
  EXPECT_EQ(commands.call("get_cloud_knowledge_graph"), nullptr);
  EXPECT_TRUE(backend.requests().empty());

  sign_in(account::kOlga);
  const Json first = commands.call("get_cloud_knowledge_graph");
  ASSERT_TRUE(first.contains("nodes")) << first.dump();
  EXPECT_EQ(links(first),
            (std::set<std::string>{"Auszahlung 2024-05-01 (1234.50) -paid_by-> RE-1"}));
  EXPECT_EQ(first["nodes"].size(), 2u);
  const Json second = commands.call("get_cloud_knowledge_graph");
  EXPECT_EQ(second, first);

  backend.query("UPDATE payouts SET invoice_id = 'inv2' WHERE id = 'p1'");
  const Json moved = commands.call("get_cloud_knowledge_graph");
  EXPECT_EQ(links(moved),
            (std::set<std::string>{"Auszahlung 2024-05-01 (1234.50) -paid_by-> RE-2"}));
  std::set<std::string> kept;
  for (const Json& node : moved["nodes"]) {
    kept.insert(node["id"]);
  }
  for (const Json& node : first["nodes"]) {
    EXPECT_TRUE(kept.contains(node["id"])) << node.dump();
  }
}

TEST_F(CloudKnowledgeGraphTest, TheGraphIsReadWholeAcrossTheRowLimit) {
  for (int i = 0; i < 5; ++i) {
    testing::add_knowledge_node(backend, "o1", "people", "person", "Kunde " + std::to_string(i));
  }
  backend.set_max_rows(2);
  const Json graph = commands.call("get_cloud_knowledge_graph");
  EXPECT_EQ(graph["nodes"].size(), 7u) << graph.dump();
  for (const auto& request : backend.requests()) {
    if (request.target.starts_with("/rest/v1/knowledge_nodes")) {
      EXPECT_NE(request.target.find("organization_id=eq.o1"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace mirevast::memory
