/*
 * Answers the knowledge graph's database calls with SQL run against the backend's database.
 * serve_brain_graph makes the tables and then registers a list of named functions; each handler
 * gets the organisation and the argument object, runs its statements through HostedBackend::query
 * and returns a status with a JSON or empty body. The handlers share no state but the database, so
 * what one writes the next one reads. Apart from a hard delete, nodes and edges are retired by
 * changing their status, which is why the reads filter on 'active'. The two add_ functions at the
 * end insert rows directly, past the guard and the argument checks.
 */
#include "support/hosted/brain_functions.hpp"

#include <string_view>
#include <vector>

#include "support/hosted/goal_tables.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/money_tables.hpp"
#include "support/hosted/networking_functions.hpp"
#include "support/hosted/organization_functions.hpp"
#include "support/hosted/random_text.hpp"
#include "support/hosted/rpc_checks.hpp"

namespace mirevast::testing {

namespace {

using hosted::ArgumentType;

// IF NOT EXISTS means the first definition of a table wins, and the business tables here carry
// only a few columns. The edge columns from_node_id and to_node_id have no foreign key and no
// UNIQUE constraint, so delete_node has to remove edges itself and link_nodes has to look for a
// duplicate itself. The default timestamps are UTC text of the form 2025-01-01T00:00:00.000Z,
// which sorts by time when compared as text.
constexpr std::string_view kGraphSchema = R"sql(
CREATE TABLE IF NOT EXISTS knowledge_nodes (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  domain TEXT,
  node_type TEXT NOT NULL,
  label TEXT NOT NULL,
  summary TEXT,
  ref_table TEXT,
  ref_id TEXT,
  status TEXT NOT NULL DEFAULT 'active',
  confidence_class TEXT NOT NULL DEFAULT 'user_confirmed',
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  updated_at TEXT
);
CREATE TABLE IF NOT EXISTS knowledge_edges (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  from_node_id TEXT NOT NULL,
  to_node_id TEXT NOT NULL,
  relation_type TEXT NOT NULL,
  confidence_class TEXT,
  status TEXT NOT NULL DEFAULT 'active',
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
CREATE TABLE IF NOT EXISTS learned_patterns (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  pattern_type TEXT NOT NULL,
  description TEXT NOT NULL,
  hypothesis TEXT,
  source TEXT NOT NULL DEFAULT 'system',
  status TEXT NOT NULL DEFAULT 'pending_confirmation',
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
CREATE TABLE IF NOT EXISTS memories (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  type TEXT NOT NULL,
  content TEXT NOT NULL,
  confidence REAL NOT NULL DEFAULT 1,
  validation_status TEXT NOT NULL DEFAULT 'confirmed',
  source TEXT NOT NULL DEFAULT 'user',
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  supersedes_id TEXT
);
CREATE TABLE IF NOT EXISTS banking_transactions (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  description TEXT,
  direction TEXT NOT NULL DEFAULT 'income',
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
CREATE TABLE IF NOT EXISTS trading_analyses (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  data_source_label TEXT,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
CREATE TABLE IF NOT EXISTS commerce_customer_subscriptions (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  customer_name TEXT,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
)sql";

// What the real guard refuses is its own; the stand-in knows two tell-tale forms.
bool looks_like_credential(const Json& text) {
  // A null note ends here: it holds no text, so it passes the guard.
  if (!text.is_string()) {
    return false;
  }
  const std::string value = text.get<std::string>();
  // A plain, case-sensitive search anywhere in the text: "db password=x" is refused, "Password =
  // x" is not.
  return value.find("sk_live_") != std::string::npos ||
         value.find("password=") != std::string::npos;
}

// P0001 is PostgreSQL's code for an exception raised inside a function, which the client sees next
// to the message.
HostedReply guard_refusal() {
  return hosted::rpc_refusal(400, "P0001", "brain_guard: credentials are never stored");
}

// Shared by the writes that have nothing to report; a client must not try to parse a body here.
HostedReply written() {
  return {204, ""};
}

// Covers an unknown id, another organisation's node and a node that is no longer active, so the
// caller can't tell these apart.
HostedReply node_not_found() {
  return hosted::rpc_refusal(404, "P0002", "node not found");
}

// Ties an id to the organisation. The handlers that call it can then update or delete by id alone,
// so the check has to come before such a statement.
bool holds_active_node(HostedBackend& backend, const std::string& organization, const Json& id) {
  return !backend
              .query(
                  "SELECT id FROM knowledge_nodes WHERE id = ? AND organization_id = ? AND "
                  "status = 'active'",
                  {id, organization})
              .empty();
}

// Leaves status and created_at to the column defaults, so the new node is active and dated now.
// The id is returned because supersede_node needs it for its edge.
std::string insert_node(HostedBackend& backend, const std::string& organization, const Json& domain,
                        const Json& node_type, const Json& label, const Json& summary,
                        const Json& confidence) {
  const std::string id = hosted::random_uuid();
  backend.query(
      "INSERT INTO knowledge_nodes (id, organization_id, domain, node_type, label, summary, "
      "confidence_class) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {id, organization, domain, node_type, label, summary, confidence});
  return id;
}

// The guard runs before the insert, so a refused call leaves no row. Like the other handlers, this
// one indexes the const body without looking for the key first, which requires that each argument
// it reads is present, even if null.
HostedReply create_node(HostedBackend& backend, const std::string& organization, const Json& body) {
  if (looks_like_credential(body["p_label"]) || looks_like_credential(body["p_summary"])) {
    return guard_refusal();
  }
  insert_node(backend, organization, body["p_domain"], body["p_node_type"], body["p_label"],
              body["p_summary"], body["p_confidence_class"]);
  return written();
}

// The guard comes before the lookup: a credential sent for an unknown node is answered with 400,
// not 404.
HostedReply update_node(HostedBackend& backend, const std::string& organization, const Json& body) {
  if (looks_like_credential(body["p_label"]) || looks_like_credential(body["p_summary"])) {
    return guard_refusal();
  }
  if (!holds_active_node(backend, organization, body["p_node_id"])) {
    return node_not_found();
  }
  // Both texts are replaced, so a null summary clears the old note. updated_at has no default and
  // stays null until this statement sets it.
  backend.query(
      "UPDATE knowledge_nodes SET label = ?, summary = ?, "
      "updated_at = strftime('%Y-%m-%dT%H:%M:%fZ', 'now') WHERE id = ?",
      {body["p_label"], body["p_summary"], body["p_node_id"]});
  return written();
}

// Replaces a node without losing it. For an active node A this marks A 'superseded', inserts an
// active B with the new texts and adds the edge B -> A with the relation SUPERSEDES.
HostedReply supersede_node(HostedBackend& backend, const std::string& organization,
                           const Json& body) {
  if (looks_like_credential(body["p_label"]) || looks_like_credential(body["p_summary"])) {
    return guard_refusal();
  }
  // One query does two jobs: no row means the 404, and a row supplies the domain and node type the
  // successor inherits, since the caller sends neither.
  const Json old = backend.query(
      "SELECT domain, node_type FROM knowledge_nodes WHERE id = ? AND organization_id = ? AND "
      "status = 'active'",
      {body["p_old_node_id"], organization});
  if (old.empty()) {
    return node_not_found();
  }
  // Once this has run, a second call for the same old node finds no active row and gets 404, so a
  // node has at most one successor made this way in a sequence of calls.
  backend.query("UPDATE knowledge_nodes SET status = 'superseded' WHERE id = ?",
                {body["p_old_node_id"]});
  const std::string id =
      insert_node(backend, organization, old[0]["domain"], old[0]["node_type"], body["p_label"],
                  body["p_summary"], body["p_confidence_class"]);
  // The edge runs from the new node to the old one. It is given no confidence class, so
  // node_relationships reports it as 'system_observed'.
  backend.query(
      "INSERT INTO knowledge_edges (id, organization_id, from_node_id, to_node_id, "
      "relation_type) VALUES (?, ?, ?, ?, 'SUPERSEDES')",
      {hosted::random_uuid(), organization, id, body["p_old_node_id"]});
  return written();
}

// Both kinds of delete need an active node: one that is already deleted or superseded gets 404,
// even when p_hard is true.
HostedReply delete_node(HostedBackend& backend, const std::string& organization, const Json& body) {
  if (!holds_active_node(backend, organization, body["p_node_id"])) {
    return node_not_found();
  }
  // A hard delete removes the edges at either end along with the node, as no foreign key would do
  // it and they would be left pointing at nothing. The soft branch changes the node's status only;
  // its edges keep theirs.
  if (body["p_hard"].get<bool>()) {
    backend.query("DELETE FROM knowledge_edges WHERE from_node_id = ? OR to_node_id = ?",
                  {body["p_node_id"], body["p_node_id"]});
    backend.query("DELETE FROM knowledge_nodes WHERE id = ?", {body["p_node_id"]});
  } else {
    backend.query("UPDATE knowledge_nodes SET status = 'deleted' WHERE id = ?",
                  {body["p_node_id"]});
  }
  return written();
}

// The shape of the link reply, the same whether the edge was inserted or made active again.
constexpr std::string_view kEdgeColumns = "id, from_node_id, to_node_id, relation_type";

// The same edge again for the same three values (active again if it was unlinked).
HostedReply link_nodes(HostedBackend& backend, const std::string& organization, const Json& body) {
  // Both ends must be active nodes of the same organisation, so this call can't link across
  // organisations or to a retired node.
  if (!holds_active_node(backend, organization, body["p_from_node_id"]) ||
      !holds_active_node(backend, organization, body["p_to_node_id"])) {
    return node_not_found();
  }
  // These values are in the order of the placeholders in the condition below and are bound to each
  // statement that uses it; change the two together.
  const std::vector<Json> identity{organization, body["p_from_node_id"], body["p_to_node_id"],
                                   body["p_relation_type"]};
  // Begins at FROM so that it can follow a SELECT list. The UPDATE cuts it at " WHERE" and uses
  // only the condition.
  const std::string where =
      " FROM knowledge_edges WHERE organization_id = ? AND from_node_id = ? AND to_node_id = ? "
      "AND relation_type = ?";
  // The lookup ignores status on purpose of matching an unlinked edge too: linking A to B,
  // unlinking and linking again ends with one row and the first id.
  if (backend.query("SELECT id" + where, identity).empty()) {
    backend.query(
        "INSERT INTO knowledge_edges (id, organization_id, from_node_id, to_node_id, "
        "relation_type, confidence_class) VALUES (?, ?, ?, ?, ?, 'user_confirmed')",
        {hosted::random_uuid(), organization, body["p_from_node_id"], body["p_to_node_id"],
         body["p_relation_type"]});
  } else {
    // Becomes "UPDATE knowledge_edges SET status = 'active' WHERE organization_id = ? AND ...".
    // The confidence class the edge already had is kept.
    backend.query(
        "UPDATE knowledge_edges SET status = 'active'" + where.substr(where.find(" WHERE")),
        identity);
  }
  // One of the branches above has just written or matched the row, so at(0) finds it; were it
  // missing, at would throw.
  return {200, backend.query("SELECT " + std::string(kEdgeColumns) + where, identity).at(0).dump()};
}

// The organisation's node for the record: made when missing, its label set either way.
HostedReply upsert_node(HostedBackend& backend, const std::string& organization, const Json& body) {
  // A record is identified by its type, table and id within the organisation. Status is not part
  // of the lookup, so a retired node counts as present and keeps its status when it is relabelled.
  const std::vector<Json> identity{organization, body["p_node_type"], body["p_ref_table"],
                                   body["p_ref_id"]};
  const std::string where =
      " FROM knowledge_nodes WHERE organization_id = ? AND node_type = ? AND ref_table = ? AND "
      "ref_id = ?";
  // A node made here has no domain and no summary, and takes 'active' and 'user_confirmed' from
  // the column defaults.
  if (backend.query("SELECT id" + where, identity).empty()) {
    backend.query(
        "INSERT INTO knowledge_nodes (id, organization_id, node_type, ref_table, ref_id, label) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {hosted::random_uuid(), organization, body["p_node_type"], body["p_ref_table"],
         body["p_ref_id"], body["p_label"]});
  } else {
    // The label's placeholder stands in SET, ahead of the condition, so its value has to come
    // before the identity values.
    std::vector<Json> relabel{body["p_label"]};
    relabel.insert(relabel.end(), identity.begin(), identity.end());
    backend.query("UPDATE knowledge_nodes SET label = ?" + where.substr(where.find(" WHERE")),
                  relabel);
  }
  return {200, backend.query("SELECT id, node_type, ref_table, ref_id, label" + where, identity)
                   .at(0)
                   .dump()};
}

// Matching no edge is not an error: the update then changes nothing and the answer is still 204.
// The row stays in the table, which lets link_nodes revive it under the same id.
HostedReply unlink_nodes(HostedBackend& backend, const std::string& organization,
                         const Json& body) {
  backend.query(
      "UPDATE knowledge_edges SET status = 'deleted' WHERE organization_id = ? AND "
      "from_node_id = ? AND to_node_id = ? AND relation_type = ?",
      {organization, body["p_from_node_id"], body["p_to_node_id"], body["p_relation_type"]});
  return written();
}

// Only a pending pattern can be decided, so a second review of the same one gets 404. The decision
// is stored as sent; its wording is not checked here.
HostedReply review_pattern(HostedBackend& backend, const std::string& organization,
                           const Json& body) {
  const Json pending = backend.query(
      "SELECT id FROM learned_patterns WHERE id = ? AND organization_id = ? AND "
      "status = 'pending_confirmation'",
      {body["p_pattern_id"], organization});
  if (pending.empty()) {
    return hosted::rpc_refusal(404, "P0002", "pattern not found");
  }
  backend.query("UPDATE learned_patterns SET status = ? WHERE id = ?",
                {body["p_decision"], body["p_pattern_id"]});
  return written();
}

// instr matches case-sensitively and treats % and _ as ordinary characters: "rent" finds "Office
// rent" but not "Rent 2025". The query is bound twice, once for the label and once for the note,
// and coalesce turns a missing note into empty text.
HostedReply search_nodes(HostedBackend& backend, const std::string& organization,
                         const Json& body) {
  const std::string query = body["p_query"].get<std::string>();
  const Json rows = backend.query(
      "SELECT id, node_type, domain, label, summary, ref_table, ref_id, status, "
      "confidence_class, created_at, updated_at FROM knowledge_nodes WHERE organization_id = ? "
      "AND status = 'active' AND (instr(label, ?) > 0 OR instr(coalesce(summary, ''), ?) > 0) "
      "ORDER BY created_at DESC LIMIT ?",
      {organization, query, query, body["p_limit"]});
  return {200, rows.dump()};
}

// Describes each edge as seen from the node asked about. For an edge A -> B, asking for A gives
// 'out' with B as the other node, and asking for B gives 'in' with A. ?1 is a numbered
// placeholder, so one bound value serves all its uses. The other node's status is not filtered, so
// a superseded node still shows up behind its successor. An unknown id gives no rows instead of a
// 404.
HostedReply node_relationships(HostedBackend& backend, const std::string& organization,
                               const Json& body) {
  const Json rows = backend.query(
      "SELECT e.id AS edge_id, e.relation_type, "
      "CASE WHEN e.from_node_id = ?1 THEN 'out' ELSE 'in' END AS direction, "
      "n.id AS other_node_id, n.label AS other_label, n.node_type AS other_node_type, "
      "n.domain AS other_domain, coalesce(e.confidence_class, 'system_observed') AS "
      "confidence_class FROM knowledge_edges e JOIN knowledge_nodes n ON n.id = CASE WHEN "
      "e.from_node_id = ?1 THEN e.to_node_id ELSE e.from_node_id END "
      "WHERE e.organization_id = ?2 AND e.status = 'active' AND "
      "(e.from_node_id = ?1 OR e.to_node_id = ?1) ORDER BY e.created_at DESC",
      {body["p_node_id"], organization});
  return {200, rows.dump()};
}

// Pairs each public function name with its arguments and handler. The argument names must match
// the keys the handler reads, and the types matter as well: p_hard and p_query are fetched with
// get, which throws on another type. The list is built on first use and lives until the program
// ends, so the returned reference stays valid.
const std::vector<hosted::OrganizationFunction>& brain_function_table() {
  static const std::vector<hosted::OrganizationFunction> all{
      {"create_brain_node",
       {{"p_confidence_class", ArgumentType::text},
        {"p_domain", ArgumentType::text},
        {"p_label", ArgumentType::text},
        {"p_node_type", ArgumentType::text},
        {"p_summary", ArgumentType::text, true}},
       create_node},
      {"update_brain_node",
       {{"p_label", ArgumentType::text},
        {"p_node_id", ArgumentType::text},
        {"p_summary", ArgumentType::text, true}},
       update_node},
      {"supersede_brain_node",
       {{"p_confidence_class", ArgumentType::text},
        {"p_label", ArgumentType::text},
        {"p_old_node_id", ArgumentType::text},
        {"p_summary", ArgumentType::text, true}},
       supersede_node},
      {"delete_brain_node",
       {{"p_hard", ArgumentType::boolean}, {"p_node_id", ArgumentType::text}},
       delete_node},
      {"link_knowledge_nodes",
       {{"p_from_node_id", ArgumentType::text},
        {"p_relation_type", ArgumentType::text},
        {"p_to_node_id", ArgumentType::text}},
       link_nodes},
      {"upsert_knowledge_node",
       {{"p_label", ArgumentType::text},
        {"p_node_type", ArgumentType::text},
        {"p_ref_id", ArgumentType::text},
        {"p_ref_table", ArgumentType::text}},
       upsert_node},
      {"unlink_brain_nodes",
       {{"p_from_node_id", ArgumentType::text},
        {"p_relation_type", ArgumentType::text},
        {"p_to_node_id", ArgumentType::text}},
       unlink_nodes},
      {"review_learned_pattern",
       {{"p_decision", ArgumentType::text}, {"p_pattern_id", ArgumentType::text}},
       review_pattern},
      {"search_brain_nodes",
       {{"p_limit", ArgumentType::integer}, {"p_query", ArgumentType::text}},
       search_nodes},
      {"brain_node_relationships", {{"p_node_id", ArgumentType::text}}, node_relationships},
  };
  return all;
}

}  // namespace

// The order decides which columns a shared table gets, because a later CREATE TABLE IF NOT EXISTS
// changes nothing. A test that also creates subscriptions must make the commerce tables before
// this call, or the narrow commerce_customer_subscriptions above stays and lacks columns such as
// plan_name.
void serve_brain_graph(HostedBackend& backend) {
  create_money_tables(backend);
  create_goal_tables(backend);
  create_networking_tables(backend);
  backend.execute(kGraphSchema);
  hosted::serve_organization_functions(backend, brain_function_table());
}

// The caller chooses status and creation time, so a test can start with a retired node or fix the
// order in which search_nodes, newest first, returns its rows.
std::string add_knowledge_node(HostedBackend& backend, const std::string& organization,
                               const std::string& domain, const std::string& node_type,
                               const std::string& label, const std::string& status,
                               const std::string& created_at) {
  const std::string id = hosted::random_uuid();
  backend.query(
      "INSERT INTO knowledge_nodes (id, organization_id, domain, node_type, label, status, "
      "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {id, organization, domain, node_type, label, status, created_at});
  return id;
}

// Does not check that either node exists or is active, unlike link_nodes. Without a confidence
// class, the edge reads as 'system_observed'.
void add_knowledge_edge(HostedBackend& backend, const std::string& organization,
                        const std::string& from, const std::string& to,
                        const std::string& relation_type, const std::string& status) {
  backend.query(
      "INSERT INTO knowledge_edges (id, organization_id, from_node_id, to_node_id, "
      "relation_type, status) VALUES (?, ?, ?, ?, ?, ?)",
      {hosted::random_uuid(), organization, from, to, relation_type, status});
}

}  // namespace mirevast::testing
