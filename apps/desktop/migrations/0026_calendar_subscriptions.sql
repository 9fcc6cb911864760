CREATE TABLE calendar_subscriptions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  url TEXT NOT NULL,
  -- Told from the host; for display only.
  provider TEXT NOT NULL DEFAULT 'other',
  -- calendar_events.source of everything this feed produced.
  source_key TEXT NOT NULL,
  -- Change markers of the last fetch, for a conditional request.
  etag TEXT,
  last_modified TEXT,
  enabled INTEGER NOT NULL DEFAULT 1 CHECK (enabled IN (0, 1)),
  last_synced_at TEXT,
  last_error TEXT,
  last_added INTEGER NOT NULL DEFAULT 0,
  last_updated INTEGER NOT NULL DEFAULT 0,
  last_removed INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (organization_id, url)
);

CREATE INDEX idx_calendar_subscriptions_enabled ON calendar_subscriptions (organization_id, enabled);
