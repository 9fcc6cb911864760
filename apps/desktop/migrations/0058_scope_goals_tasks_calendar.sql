-- Rows that exist now were written before goals, tasks and events belonged to an account:
-- they become 'unattributed', kept and counted but shown to nobody.
ALTER TABLE business_goals ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
CREATE INDEX idx_business_goals_scope ON business_goals (scope);

ALTER TABLE mentor_tasks ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';

-- One open task per rule, goal and account.
DROP INDEX idx_mentor_tasks_open_per_rule;
CREATE UNIQUE INDEX idx_mentor_tasks_open_per_rule ON mentor_tasks (scope, organization_id, goal_id, rule_id) WHERE status IN ('proposed', 'accepted');
CREATE INDEX idx_mentor_tasks_scope ON mentor_tasks (scope, goal_id, status);

-- The event identity is an inline constraint, so the table is rebuilt to take the account
-- into it: two accounts importing the same calendar get two sets of events.
CREATE TABLE calendar_events_new (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  scope TEXT NOT NULL DEFAULT 'unattributed',
  uid TEXT NOT NULL,
  source TEXT NOT NULL,
  summary TEXT NOT NULL,
  description TEXT,
  location TEXT,
  starts_at TEXT NOT NULL,
  ends_at TEXT,
  all_day INTEGER NOT NULL DEFAULT 0 CHECK (all_day IN (0, 1)),
  imported_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (scope, organization_id, source, uid)
);

INSERT INTO calendar_events_new (id, organization_id, scope, uid, source, summary, description, location, starts_at, ends_at, all_day, imported_at)
SELECT id, organization_id, 'unattributed', uid, source, summary, description, location, starts_at, ends_at, all_day, imported_at FROM calendar_events;

-- The new table continues the old id sequence, so ids of deleted rows are never reused.
DELETE FROM sqlite_sequence WHERE name = 'calendar_events_new';
INSERT INTO sqlite_sequence (name, seq)
SELECT 'calendar_events_new', seq FROM sqlite_sequence WHERE name = 'calendar_events';

DROP TABLE calendar_events;
ALTER TABLE calendar_events_new RENAME TO calendar_events;

CREATE INDEX idx_calendar_events_org_range ON calendar_events (organization_id, starts_at);
CREATE INDEX idx_calendar_events_scope ON calendar_events (scope, starts_at);
