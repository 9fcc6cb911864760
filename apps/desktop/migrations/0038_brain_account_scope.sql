-- Rows written before accounts existed belong to nobody: 'unattributed' is kept and counted,
-- never shown and never given an owner.
ALTER TABLE memories ADD COLUMN account_scope TEXT NOT NULL DEFAULT 'unattributed';
CREATE INDEX memories_scope_idx ON memories (account_scope, type);

ALTER TABLE learned_patterns ADD COLUMN account_scope TEXT NOT NULL DEFAULT 'unattributed';
CREATE INDEX learned_patterns_scope_idx ON learned_patterns (account_scope, pattern_type);

-- The graph is rebuilt because the device-wide node identity is an inline constraint. Edges
-- cascade from nodes, so both are rebuilt together and the old edges are dropped first:
-- dropping the nodes while edges still point at them would delete the edges.
CREATE TABLE knowledge_nodes_new (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_scope TEXT NOT NULL DEFAULT 'unattributed',
  node_type TEXT NOT NULL,
  ref_table TEXT,
  ref_id INTEGER,
  label TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

INSERT INTO knowledge_nodes_new (id, account_scope, node_type, ref_table, ref_id, label, created_at)
SELECT id, 'unattributed', node_type, ref_table, ref_id, label, created_at FROM knowledge_nodes;

CREATE TABLE knowledge_edges_new (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  from_node_id INTEGER NOT NULL REFERENCES knowledge_nodes_new (id) ON DELETE CASCADE,
  to_node_id INTEGER NOT NULL REFERENCES knowledge_nodes_new (id) ON DELETE CASCADE,
  relation_type TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (from_node_id, to_node_id, relation_type)
);

INSERT INTO knowledge_edges_new (id, from_node_id, to_node_id, relation_type, created_at)
SELECT id, from_node_id, to_node_id, relation_type, created_at FROM knowledge_edges;

-- The new tables continue the old id sequences, so ids of deleted rows are never reused.
DELETE FROM sqlite_sequence WHERE name IN ('knowledge_nodes_new', 'knowledge_edges_new');
INSERT INTO sqlite_sequence (name, seq)
SELECT name || '_new', seq FROM sqlite_sequence WHERE name IN ('knowledge_nodes', 'knowledge_edges');

DROP TABLE knowledge_edges;
DROP TABLE knowledge_nodes;

ALTER TABLE knowledge_nodes_new RENAME TO knowledge_nodes;
ALTER TABLE knowledge_edges_new RENAME TO knowledge_edges;

-- Node identity is per account: two accounts may each hold a node for their own invoice 1.
CREATE UNIQUE INDEX knowledge_nodes_identity ON knowledge_nodes (account_scope, node_type, ref_table, ref_id);
CREATE INDEX knowledge_nodes_scope_idx ON knowledge_nodes (account_scope, node_type);
