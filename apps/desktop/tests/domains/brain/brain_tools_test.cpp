// The agent's graph tools against the loopback hosted backend: a node created under the
// assistant's own class and found again by its label, a call repeated after a pause that finds
// its node instead of making a second, and the graph read with its count sentences; the
// device's graph read keeps to relations inside the account.

#include "domains/brain/brain_tools.hpp"

#include <gtest/gtest.h>

#include "assistant/agent/calls/agent_executor.hpp"
#include "assistant/agent/run/operation_id.hpp"
#include "domains/brain/brain_cloud.hpp"
#include "domains/brain/brain_fixture.hpp"
#include "domains/memory/knowledge_store.hpp"
#include "support/live_database.hpp"
#include "support/program_tools.hpp"

namespace mirevast::agent {
namespace {

using mirevast::testing::program_tools;

using brain::read_knowledge_graph_local;

class GraphArmsTest : public brain::BrainGraphTest {
 protected:
  // The run id is fixed, so the same tool with the same arguments gets the same operation id,
  // which is what makes a repeated call recognisable. The braces evaluate from left to right: the
  // id is derived before the arguments are moved away. Each call builds a new executor, so
  // whatever is remembered between calls does not live in it.
  ToolOutcome execute(std::string_view tool, Json arguments) {
    const AcceptedCall call{derive_operation_id("run-1", tool, arguments), "c1",
                            std::move(arguments), program_tools().find_tool(tool), false};
    return AgentExecutor(state, program_tools()).execute(call);
  }

  // Counts the creation requests that reached the backend; each comparison adds 0 or 1.
  std::size_t creations() {
    std::size_t count = 0;
    for (const auto& request : backend.requests()) {
      count += request.path() == "/rest/v1/rpc/create_brain_node";
    }
    return count;
  }
};

TEST_F(GraphArmsTest, TheNodeIsCreatedAsInferredAndFoundOnceWhenTheCallComesAgain) {
  const Json arguments{
      {"hub", "knowledge"}, {"node_type", "Fact"}, {"label", "Kunde A zahlt spät"}};
  const ToolOutcome created = execute("knowledge_graph_write", arguments);
  EXPECT_EQ(created.status, OutcomeStatus::ok) << created.message;
  EXPECT_EQ(created.message, "Knoten „Kunde A zahlt spät“ im Hub knowledge angelegt.");
  // The create command defaults to user_confirmed, but a node from this tool is marked as
  // inferred.
  EXPECT_EQ(created.evidence["confidence_class"], "ai_inferred");
  EXPECT_EQ(created.evidence["store"], "cloud");
  // The equal outcome alone could also come from a second node with the same label, so the count
  // of creations has to stay at 1.
  const ToolOutcome again = execute("knowledge_graph_write", arguments);
  EXPECT_EQ(again, created);
  EXPECT_EQ(creations(), 1u);

  // A blank label counts as missing, and the outcome names all three required fields, not just the
  // blank one.
  EXPECT_EQ(execute("knowledge_graph_write",
                    {{"hub", "knowledge"}, {"node_type", "Fact"}, {"label", "  "}}),
            missing_fields_outcome("Ich brauche den Hub, die Art des Knotens und seine "
                                   "Bezeichnung.",
                                   {"hub", "node_type", "label"}));
  const ToolOutcome refused =
      execute("knowledge_graph_write",
              {{"hub", "knowledge"}, {"node_type", "Fact"}, {"label", "sk_live_1"}});
  EXPECT_EQ(refused.status, OutcomeStatus::failed);
  EXPECT_EQ(refused.message, brain::kCredentialRefusal);

  // The arguments are those of the call that succeeded above, so an earlier success does not hide
  // the missing session.
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  EXPECT_EQ(execute("knowledge_graph_write", arguments),
            failed_outcome("Nicht angemeldet — im Wissensgraphen wurde nichts angelegt."));
  sign_in(account::kOlga);
}

TEST_F(GraphArmsTest, TheGraphReadCountsNodesAndRelations) {
  // An empty graph is a complete answer with zero counts, not a failure.
  const ToolOutcome empty = execute("knowledge_graph_read", Json::object());
  EXPECT_EQ(empty.message, "0 Knoten. 0 Beziehung(en).");
  EXPECT_EQ(empty.evidence["complete"], true);
  const std::string a = node("people", "Kunde", "A");
  const std::string b = node("people", "Kunde", "B");
  mirevast::testing::add_knowledge_edge(backend, "o1", a, b, "RELATED_TO");
  const ToolOutcome read = execute("knowledge_graph_read", Json::object());
  EXPECT_EQ(read.message, "2 Knoten. 1 Beziehung(en).");
  // The tool passes on three fields of a node, fewer than the node list does.
  EXPECT_EQ(read.evidence["nodes"][0].dump(),
            Json({{"id", a}, {"type", "Kunde"}, {"label", "A"}}).dump());
  EXPECT_EQ(read.evidence["edges"][0]["relation"], "RELATED_TO");
  EXPECT_EQ(read.evidence["store"], "cloud");
}

TEST(GraphArmsLocal, RelationsLeavingTheAccountAreNotListed) {
  mirevast::testing::LiveDatabase live;
  runtime::AppState state;
  // The pool belongs to live, so the shared pointer gets a deleter that does nothing. live is
  // declared first and is therefore destroyed after state.
  state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
  std::int64_t mine = 0;
  std::int64_t also_mine = 0;
  {
    // The block gives the connection back before the graph is read.
    auto connection = live.pool().acquire();
    ASSERT_TRUE(connection);
    sqlite3* db = connection->get();
    mine = memory::insert_knowledge_node(db, "local", "invoice", "invoices", 1, "R-1").value();
    also_mine = memory::insert_knowledge_node(db, "local", "payout", "payouts", 2, "P-2").value();
    const auto theirs =
        memory::insert_knowledge_node(db, "cloud:o2", "payout", "payouts", 3, "P-3").value();
    ASSERT_TRUE(memory::insert_knowledge_edge(db, mine, also_mine, "paid_by"));
    // This edge starts in the local account but ends in cloud:o2. Filtering by its starting node
    // alone would let it through and give two relations.
    ASSERT_TRUE(memory::insert_knowledge_edge(db, mine, theirs, "paid_by"));
  }
  const ToolOutcome read = read_knowledge_graph_local(state, "local");
  EXPECT_EQ(read.message, "2 Knoten. 1 Beziehung(en).");
  // The numeric row ids are written as text.
  EXPECT_EQ(read.evidence["edges"].dump(), Json::array({{{"from", std::to_string(mine)},
                                                         {"to", std::to_string(also_mine)},
                                                         {"relation", "paid_by"}}})
                                               .dump());
}

}  // namespace
}  // namespace mirevast::agent
