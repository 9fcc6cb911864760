-- Unresolved intentions to write, kept so that a retry is recognised as the same attempt.
CREATE TABLE write_intents (
  id TEXT PRIMARY KEY,
  scope TEXT NOT NULL,
  kind TEXT NOT NULL,
  target TEXT NOT NULL,
  -- Canonical JSON of the request: the same id with other arguments is a different write.
  arguments TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'settled', 'refused')),
  result_id TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  resolved_at TEXT
);

CREATE INDEX write_intents_open ON write_intents (scope, kind, target) WHERE status = 'pending';
