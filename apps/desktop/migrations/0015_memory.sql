CREATE TABLE memories (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  type TEXT NOT NULL CHECK (type IN ('fact', 'preference', 'learned_pattern', 'correction', 'goal', 'project', 'workflow', 'conversation_summary')),
  content TEXT NOT NULL,
  source TEXT NOT NULL,
  confidence REAL NOT NULL DEFAULT 0.5 CHECK (confidence >= 0 AND confidence <= 1),
  validation_status TEXT NOT NULL DEFAULT 'pending' CHECK (validation_status IN ('pending', 'confirmed', 'rejected')),
  sensitivity TEXT NOT NULL DEFAULT 'normal' CHECK (sensitivity IN ('normal', 'sensitive')),
  -- No delete action: a memory that another one corrects cannot simply vanish.
  supersedes_id INTEGER REFERENCES memories (id),
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX memories_type_idx ON memories (type);

CREATE TABLE memory_versions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  memory_id INTEGER NOT NULL REFERENCES memories (id) ON DELETE CASCADE,
  content TEXT NOT NULL,
  change_type TEXT NOT NULL CHECK (change_type IN ('created', 'corrected', 'confirmed', 'deleted')),
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX memory_versions_memory_idx ON memory_versions (memory_id);

CREATE TABLE learned_patterns (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  pattern_type TEXT NOT NULL,
  description TEXT NOT NULL,
  hypothesis TEXT,
  source TEXT NOT NULL,
  confidence REAL NOT NULL DEFAULT 0.3 CHECK (confidence >= 0 AND confidence <= 1),
  context TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

-- One profile for the device.
CREATE TABLE communication_profile (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  preferred_language TEXT,
  response_length TEXT CHECK (response_length IN ('short', 'medium', 'long')),
  formality TEXT CHECK (formality IN ('casual', 'neutral', 'formal')),
  directness TEXT CHECK (directness IN ('gentle', 'balanced', 'direct')),
  technical_depth TEXT CHECK (technical_depth IN ('low', 'medium', 'high')),
  tone TEXT,
  confidence REAL NOT NULL DEFAULT 0.3 CHECK (confidence >= 0 AND confidence <= 1),
  source TEXT NOT NULL DEFAULT 'inferred' CHECK (source IN ('explicit', 'inferred')),
  updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE knowledge_nodes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  node_type TEXT NOT NULL,
  ref_table TEXT,
  ref_id INTEGER,
  label TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (node_type, ref_table, ref_id)
);

CREATE TABLE knowledge_edges (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  from_node_id INTEGER NOT NULL REFERENCES knowledge_nodes (id) ON DELETE CASCADE,
  to_node_id INTEGER NOT NULL REFERENCES knowledge_nodes (id) ON DELETE CASCADE,
  relation_type TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (from_node_id, to_node_id, relation_type)
);
