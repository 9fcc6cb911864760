-- Mirror work the cloud finished and this device did not, kept until it is done. One row per
-- memory and account: a newer intent replaces the older one in place.
CREATE TABLE memory_mirror_backlog (
  id INTEGER PRIMARY KEY,
  account_scope TEXT NOT NULL,
  cloud_id TEXT NOT NULL,
  operation TEXT NOT NULL CHECK (operation IN ('upsert', 'status', 'forget')),
  kind TEXT,
  content TEXT,
  source TEXT,
  supersedes_cloud_id TEXT,
  validation_status TEXT,
  attempts INTEGER NOT NULL DEFAULT 0,
  last_error TEXT,
  queued_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (account_scope, cloud_id)
);

CREATE INDEX memory_mirror_backlog_by_account ON memory_mirror_backlog (account_scope);
