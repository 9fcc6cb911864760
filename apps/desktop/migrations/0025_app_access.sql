-- One row per program the user was asked about. 'not_asked' is a state of its own and never
-- counts as a grant; capabilities_json lists what was granted, not what was requested.
CREATE TABLE app_access (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  app_key TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL,
  kind TEXT NOT NULL,
  executable_path TEXT,
  launch_target TEXT,
  status TEXT NOT NULL DEFAULT 'not_asked',
  capabilities_json TEXT NOT NULL DEFAULT '[]',
  decided_at TEXT,
  last_used_at TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX idx_app_access_status ON app_access (status);
