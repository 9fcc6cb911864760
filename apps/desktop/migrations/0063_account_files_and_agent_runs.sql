-- A file of a deleted account still to be removed. Written in the transaction that deletes
-- the rows; the file goes after the commit. A note whose path leaves its managed folder is
-- never acted on.
CREATE TABLE pending_file_removals (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_scope TEXT NOT NULL,
  managed_dir TEXT NOT NULL CHECK (managed_dir IN ('invoices', 'exports', 'bank_imports')),
  path TEXT NOT NULL,
  requested_at TEXT NOT NULL DEFAULT (datetime('now')),
  attempts INTEGER NOT NULL DEFAULT 0,
  last_error TEXT,
  UNIQUE (managed_dir, path)
);

CREATE INDEX pending_file_removals_scope_idx ON pending_file_removals (account_scope);

-- Written when a run is created and never changed.
ALTER TABLE agent_runs ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
CREATE INDEX agent_runs_scope_idx ON agent_runs (scope);
