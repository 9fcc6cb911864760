-- Tasks the mentor proposed for a goal, with the user's answer; the step is frozen as shown.
CREATE TABLE mentor_tasks (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  goal_id INTEGER NOT NULL REFERENCES business_goals (id) ON DELETE CASCADE,
  rule_id TEXT NOT NULL,
  step TEXT NOT NULL,
  because TEXT NOT NULL DEFAULT '[]',
  status TEXT NOT NULL DEFAULT 'proposed' CHECK (status IN ('proposed', 'accepted', 'declined', 'done')),
  outcome_note TEXT,
  proposed_at TEXT NOT NULL DEFAULT (datetime('now')),
  decided_at TEXT,
  completed_at TEXT
);

CREATE INDEX idx_mentor_tasks_goal ON mentor_tasks (organization_id, goal_id, status);

-- One open task per rule and goal; declined and done rows stay as history.
CREATE UNIQUE INDEX idx_mentor_tasks_open_per_rule ON mentor_tasks (organization_id, goal_id, rule_id) WHERE status IN ('proposed', 'accepted');
