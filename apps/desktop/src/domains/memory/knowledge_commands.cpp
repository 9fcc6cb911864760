#include "domains/memory/knowledge_commands.hpp"

#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/with_connection.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/memory/knowledge_graph.hpp"

namespace mirevast::memory {

namespace {

commands::Outcome get_knowledge_graph_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::string scope, account::require_memory_scope(*state));
  MIREVAST_TRY(const KnowledgeGraph graph,
               commands::with_connection(
                   call, [&](sqlite3* db) -> std::expected<KnowledgeGraph, db::DbError> {
                     MIREVAST_TRY(link_payouts_to_invoices(db, scope));
                     return read_knowledge_graph(db, scope);
                   }));
  return knowledge_graph_json(graph);
}

}  // namespace

void register_knowledge_commands(commands::CommandRegistry& registry) {
  registry.add({"get_knowledge_graph", commands::Kind::async, commands::Subsystem::memory, false,
                get_knowledge_graph_command});
}

}  // namespace mirevast::memory
