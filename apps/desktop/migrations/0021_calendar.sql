-- Re-importing the same calendar updates its events in place instead of duplicating them.
CREATE TABLE calendar_events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  uid TEXT NOT NULL,
  source TEXT NOT NULL,
  summary TEXT NOT NULL,
  description TEXT,
  location TEXT,
  starts_at TEXT NOT NULL,
  ends_at TEXT,
  all_day INTEGER NOT NULL DEFAULT 0 CHECK (all_day IN (0, 1)),
  imported_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (organization_id, source, uid)
);

CREATE INDEX idx_calendar_events_org_range ON calendar_events (organization_id, starts_at);
