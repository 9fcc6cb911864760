// The local knowledge graph on a live database: payouts that settle invoices become linked
// nodes, a link whose payout no longer settles its invoice goes, and an account sees only its
// own records.

#include "domains/memory/knowledge_graph.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "support/live_database.hpp"

namespace mirevast::memory {
namespace {

class KnowledgeGraphTest : public ::testing::Test {
 protected:
  KnowledgeGraphTest() {
    live.exec(
        "INSERT INTO invoices (id, organization_id, invoice_number, issued_on, customer_name, "
        "subtotal_cents, tax_cents, total_cents, scope) VALUES "
        "(1, 1, 'R-2026-001', '2026-01-05', 'Anna', 105042, 19958, 125000, 'local'),"
        "(2, 1, 'R-2026-002', '2026-01-06', 'Bernd', 1000, 190, 1190, 'cloud:o2');"
        "INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, scope, invoice_id) "
        "VALUES (1, 1, '2026-02-01', 125000, 'local', 1), (2, 1, '2026-02-02', 1190, "
        "'cloud:o2', 2), (3, 1, '2026-02-03', 500, 'local', 2)");
  }

  // "type:label" of the nodes, then "from>to:relation" of the edges by label.
  std::string graph(std::string_view scope) {
    auto connection = live.pool().acquire();
    EXPECT_TRUE(link_payouts_to_invoices(connection->get(), scope));
    auto read = read_knowledge_graph(connection->get(), scope);
    EXPECT_TRUE(read) << read.error().message;
    std::string text;
    std::map<std::int64_t, std::string> labels;
    for (const KnowledgeNode& node : read->nodes) {
      labels[node.id] = node.label;
      text += node.node_type + ":" + node.label + "; ";
    }
    for (const KnowledgeEdge& edge : read->edges) {
      text += labels[edge.from_node_id] + ">" + labels[edge.to_node_id] + ":" + edge.relation_type +
              "; ";
    }
    return text;
  }

  testing::LiveDatabase live;
};

TEST_F(KnowledgeGraphTest, SettlingPayoutsAreLinkedPerAccountAndStaleLinksGo) {
  // The third payout names another account's invoice: it is linked nowhere.
  const std::string local =
      "payout:Auszahlung 2026-02-01 (1250.00); invoice:R-2026-001; "
      "Auszahlung 2026-02-01 (1250.00)>R-2026-001:paid_by; ";
  EXPECT_EQ(graph("local"), local);
  EXPECT_EQ(graph("local"), local) << "linking again adds nothing";
  EXPECT_EQ(graph("cloud:o2"),
            "payout:Auszahlung 2026-02-02 (11.90); invoice:R-2026-002; "
            "Auszahlung 2026-02-02 (11.90)>R-2026-002:paid_by; ");

  live.exec("UPDATE payouts SET invoice_id = NULL WHERE id = 1");
  EXPECT_EQ(graph("local"), "payout:Auszahlung 2026-02-01 (1250.00); invoice:R-2026-001; ");
  EXPECT_EQ(live.integer("SELECT count(*) FROM knowledge_edges"), 1);
}

}  // namespace
}  // namespace mirevast::memory
