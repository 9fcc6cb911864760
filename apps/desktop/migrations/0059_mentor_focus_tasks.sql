-- The user's decisions on focus items whose subject is not a goal. A decline hides an item
-- only while the amount at stake is unchanged; 'resolved' is set by the data, never by the user.
CREATE TABLE mentor_focus_tasks (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  scope TEXT NOT NULL,
  subject_kind TEXT NOT NULL CHECK (subject_kind IN ('invoice')),
  subject_id INTEGER NOT NULL,
  rule_id TEXT NOT NULL,
  step TEXT NOT NULL,
  because TEXT NOT NULL DEFAULT '[]',
  at_stake_cents INTEGER NOT NULL,
  status TEXT NOT NULL CHECK (status IN ('accepted', 'declined', 'done', 'resolved')),
  outcome_note TEXT,
  resolved_reason TEXT,
  decided_at TEXT NOT NULL DEFAULT (datetime('now')),
  completed_at TEXT
);

CREATE UNIQUE INDEX idx_mentor_focus_open ON mentor_focus_tasks (scope, subject_kind, subject_id, rule_id) WHERE status = 'accepted';
CREATE INDEX idx_mentor_focus_scope ON mentor_focus_tasks (scope, status);
