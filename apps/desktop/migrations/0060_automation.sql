-- Recurring tasks the user set up. next_run_at is NULL exactly while a job is paused.
CREATE TABLE automation_jobs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  scope TEXT NOT NULL,
  kind TEXT NOT NULL CHECK (kind IN ('reminder', 'mentor_check')),
  title TEXT NOT NULL,
  text TEXT NOT NULL DEFAULT '',
  schedule TEXT NOT NULL,
  anchor_at TEXT NOT NULL,
  next_run_at TEXT,
  status TEXT NOT NULL CHECK (status IN ('active', 'paused')),
  -- For 'mentor_check': the focus items seen last time, so a notice names only what is new.
  memory TEXT NOT NULL DEFAULT '[]',
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  last_run_at TEXT,
  last_outcome TEXT
);

CREATE INDEX idx_automation_jobs_due ON automation_jobs (scope, status, next_run_at);

CREATE TABLE automation_runs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  job_id INTEGER NOT NULL REFERENCES automation_jobs (id) ON DELETE CASCADE,
  scope TEXT NOT NULL,
  slot_at TEXT NOT NULL,
  ran_at TEXT NOT NULL DEFAULT (datetime('now')),
  missed INTEGER NOT NULL DEFAULT 0,
  outcome TEXT NOT NULL,
  notice TEXT,
  read_at TEXT,
  manual INTEGER NOT NULL DEFAULT 0
);

-- A run claims its slot by inserting its row: a second claim of the same slot (a second
-- runner, a retry after a crash) fails here before anything happens.
CREATE UNIQUE INDEX idx_automation_runs_slot ON automation_runs (job_id, slot_at);
CREATE INDEX idx_automation_runs_notices ON automation_runs (scope, notice, read_at);
