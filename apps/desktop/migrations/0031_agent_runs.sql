-- A multi-step task that outlives the process running it; memory holds the whole run state
-- as one JSON document.
CREATE TABLE agent_runs (
  run_id TEXT PRIMARY KEY,
  account_key TEXT NOT NULL,
  prompt TEXT NOT NULL,
  status TEXT NOT NULL,
  memory TEXT NOT NULL,
  steps_used INTEGER NOT NULL DEFAULT 0,
  model_calls INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  updated_at TEXT NOT NULL DEFAULT (datetime('now')),
  expires_at TEXT NOT NULL
);

CREATE INDEX agent_runs_account_idx ON agent_runs (account_key, updated_at DESC);
CREATE INDEX agent_runs_status_idx ON agent_runs (status) WHERE status = 'awaiting_confirmation';
