-- Versions of one document follow its key, the upload name unless told otherwise.
ALTER TABLE sources ADD COLUMN document_key TEXT;

UPDATE sources SET document_key = coalesce(original_filename, id);

-- Two different documents of one account may share a file name. Each keeps its own chain:
-- the earliest keeps the name as its key, a later one takes its own id, so that the version
-- chain index below can exist without dropping or merging a document.
UPDATE sources
SET document_key = id
WHERE EXISTS (
  SELECT 1 FROM sources AS earlier
  WHERE earlier.account_scope = sources.account_scope
    AND earlier.document_key = sources.document_key
    AND earlier.version = sources.version
    AND (earlier.received_at < sources.received_at
         OR (earlier.received_at = sources.received_at AND earlier.rowid < sources.rowid)));

-- Two imports cannot both create the same next version; the loser retries.
CREATE UNIQUE INDEX sources_version_identity ON sources (account_scope, document_key, version);

-- A deleted document's original still to be removed from disk. Keyed by the document, so a
-- repeated request is the same request; no foreign key, since the row is gone by then.
CREATE TABLE pending_source_deletions (
  source_id TEXT PRIMARY KEY,
  account_scope TEXT NOT NULL,
  stored_path TEXT NOT NULL,
  requested_at TEXT NOT NULL DEFAULT (datetime('now')),
  attempts INTEGER NOT NULL DEFAULT 0,
  last_error TEXT
);

CREATE INDEX pending_source_deletions_scope_idx ON pending_source_deletions (account_scope);
