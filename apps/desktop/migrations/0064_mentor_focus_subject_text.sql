-- A focus item's subject may be a cloud invoice, whose id is a UUID: subject_id becomes text
-- ('42' for local invoice 42). A column type cannot change in place, so the table is rebuilt.
CREATE TABLE mentor_focus_tasks_new (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  scope TEXT NOT NULL,
  subject_kind TEXT NOT NULL CHECK (subject_kind IN ('invoice')),
  subject_id TEXT NOT NULL,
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

INSERT INTO mentor_focus_tasks_new (id, scope, subject_kind, subject_id, rule_id, step, because, at_stake_cents, status, outcome_note, resolved_reason, decided_at, completed_at)
SELECT id, scope, subject_kind, CAST(subject_id AS TEXT), rule_id, step, because, at_stake_cents, status, outcome_note, resolved_reason, decided_at, completed_at
FROM mentor_focus_tasks;

-- The new table continues the old id sequence, so ids of deleted rows are never reused.
DELETE FROM sqlite_sequence WHERE name = 'mentor_focus_tasks_new';
INSERT INTO sqlite_sequence (name, seq)
SELECT 'mentor_focus_tasks_new', seq FROM sqlite_sequence WHERE name = 'mentor_focus_tasks';

DROP TABLE mentor_focus_tasks;
ALTER TABLE mentor_focus_tasks_new RENAME TO mentor_focus_tasks;

CREATE UNIQUE INDEX idx_mentor_focus_open ON mentor_focus_tasks (scope, subject_kind, subject_id, rule_id) WHERE status = 'accepted';
CREATE INDEX idx_mentor_focus_scope ON mentor_focus_tasks (scope, status);
