-- A deletion plan and the work this device owes for the same memory are two different facts:
-- a plan the cloud refuses must leave the owed work as it was. So a memory may hold one row
-- per stage. The uniqueness is inline, so the table is rebuilt; nothing references it.
-- failed_at dates the row's last failure (to the millisecond), so the newest error can be told.
CREATE TABLE memory_mirror_backlog_new (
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
  failed_at TEXT,
  queued_at TEXT NOT NULL DEFAULT (datetime('now')),
  seq INTEGER NOT NULL DEFAULT 1,
  stage TEXT NOT NULL DEFAULT 'outstanding' CHECK (stage IN ('outstanding', 'planned')),
  operation_id TEXT,
  UNIQUE (account_scope, cloud_id, stage)
);

INSERT INTO memory_mirror_backlog_new (id, account_scope, cloud_id, operation, kind, content,
  source, supersedes_cloud_id, validation_status, attempts, last_error, failed_at, queued_at, seq,
  stage, operation_id)
SELECT id, account_scope, cloud_id, operation, kind, content, source, supersedes_cloud_id,
  validation_status, attempts, last_error, CASE WHEN last_error IS NOT NULL THEN queued_at END,
  queued_at, seq, stage, operation_id
FROM memory_mirror_backlog;

DROP TABLE memory_mirror_backlog;
ALTER TABLE memory_mirror_backlog_new RENAME TO memory_mirror_backlog;

CREATE INDEX memory_mirror_backlog_by_account ON memory_mirror_backlog (account_scope);
