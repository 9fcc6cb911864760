/*
 * Registers two async commands that answer alike: find whose graph is meant, bring the
 * payout-to-invoice edges up to date, then read the whole graph and return it as JSON. The local
 * command takes its scope from the account state and works on one database connection, while the
 * cloud command works with the signed-in session's token. A failed step ends the command with its
 * error, so a half-read graph is not returned.
 */
#include "domains/memory/knowledge_commands.hpp"

#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/cloud_call.hpp"
#include "commands/with_connection.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/memory/cloud_knowledge_links.hpp"
#include "domains/memory/knowledge_cloud.hpp"
#include "domains/memory/knowledge_graph.hpp"

namespace mirevast::memory {

namespace {

commands::Outcome get_knowledge_graph_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::string scope, account::require_memory_scope(*state));
  MIREVAST_TRY(const KnowledgeGraph graph,
               commands::with_connection(
                   call, [&](sqlite3* db) -> std::expected<KnowledgeGraph, db::DbError> {
                     // Linking comes before reading so that the answer already holds the edges of
                     // payouts recorded since the last call.
                     MIREVAST_TRY(link_payouts_to_invoices(db, scope));
                     return read_knowledge_graph(db, scope);
                   }));
  return knowledge_graph_json(graph);
}

// Null with the cloud off or nobody signed in: there is no cloud graph to show then.
commands::Outcome get_cloud_knowledge_graph_command(commands::Call& call) {
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  if (!cloud) {
    return Json(nullptr);
  }
  // A view into the session, so `cloud` has to stay alive until the last call that uses the token.
  const std::string_view token = cloud->session.access_token.view();
  MIREVAST_TRY(sync_cloud_payout_invoice_links(cloud->settings, token));
  CloudKnowledgeGraph graph;
  MIREVAST_TRY(graph.nodes, list_cloud_knowledge_nodes(cloud->settings, token));
  MIREVAST_TRY(graph.edges, list_cloud_knowledge_edges(cloud->settings, token));
  return cloud_knowledge_graph_json(graph);
}

}  // namespace

void register_knowledge_commands(commands::CommandRegistry& registry) {
  registry.add({"get_knowledge_graph", commands::Kind::async, commands::Subsystem::memory, false,
                get_knowledge_graph_command});
  registry.add({"get_cloud_knowledge_graph", commands::Kind::async, commands::Subsystem::memory,
                false, get_cloud_knowledge_graph_command});
}

}  // namespace mirevast::memory
