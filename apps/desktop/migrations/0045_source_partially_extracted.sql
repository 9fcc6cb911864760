-- Passages exist but part of the file was not read: extraction_error names the pages. The
-- documents tables are rebuilt together; states of existing rows do not change.

DROP TRIGGER source_passages_ai;
DROP TRIGGER source_passages_ad;
DROP TRIGGER source_passages_au;
DROP TRIGGER sources_ad;

CREATE TABLE sources_new (
  id TEXT PRIMARY KEY,
  account_scope TEXT NOT NULL,
  original_filename TEXT,
  media_type TEXT NOT NULL,
  declared_media_type TEXT,
  byte_size INTEGER NOT NULL,
  content_hash TEXT NOT NULL,
  stored_path TEXT NOT NULL,
  received_at TEXT NOT NULL DEFAULT (datetime('now')),
  business_date TEXT,
  state TEXT NOT NULL DEFAULT 'received' CHECK (state IN ('received', 'stored', 'damaged', 'extracted', 'partially_extracted', 'failed', 'unsupported', 'needs_text_recognition')),
  extractor TEXT,
  extractor_version TEXT,
  extraction_error TEXT,
  import_error TEXT,
  import_writer TEXT,
  version INTEGER NOT NULL DEFAULT 1,
  supersedes_id TEXT REFERENCES sources_new (id) ON DELETE SET NULL,
  document_key TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

INSERT INTO sources_new (id, account_scope, original_filename, media_type, declared_media_type, byte_size, content_hash, stored_path, received_at, business_date, state, extractor, extractor_version, extraction_error, import_error, import_writer, version, supersedes_id, document_key, created_at, updated_at)
SELECT id, account_scope, original_filename, media_type, declared_media_type, byte_size, content_hash, stored_path, received_at, business_date, state, extractor, extractor_version, extraction_error, import_error, import_writer, version, supersedes_id, document_key, created_at, updated_at FROM sources;

CREATE TABLE source_origins_new (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  source_id TEXT NOT NULL REFERENCES sources_new (id) ON DELETE CASCADE,
  origin TEXT NOT NULL,
  arrived_as TEXT,
  received_at TEXT NOT NULL DEFAULT (datetime('now'))
);

INSERT INTO source_origins_new (id, source_id, origin, arrived_as, received_at)
SELECT id, source_id, origin, arrived_as, received_at FROM source_origins;

CREATE TABLE source_passages_new (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  source_id TEXT NOT NULL REFERENCES sources_new (id) ON DELETE CASCADE,
  ordinal INTEGER NOT NULL,
  heading TEXT,
  page INTEGER,
  text TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (source_id, ordinal)
);

INSERT INTO source_passages_new (id, source_id, ordinal, heading, page, text, created_at)
SELECT id, source_id, ordinal, heading, page, text, created_at FROM source_passages;

-- The new tables continue the old id sequences, so ids of deleted rows are never reused.
DELETE FROM sqlite_sequence WHERE name IN ('source_origins_new', 'source_passages_new');
INSERT INTO sqlite_sequence (name, seq)
SELECT name || '_new', seq FROM sqlite_sequence WHERE name IN ('source_origins', 'source_passages');

-- Children first, so that no cascade fires; then the parent is renamed first, which points
-- the children's references at its old name.
DROP TABLE source_origins;
DROP TABLE source_passages;
DROP TABLE sources;

ALTER TABLE sources_new RENAME TO sources;
ALTER TABLE source_origins_new RENAME TO source_origins;
ALTER TABLE source_passages_new RENAME TO source_passages;

CREATE UNIQUE INDEX sources_content_identity ON sources (account_scope, content_hash);
CREATE INDEX sources_scope_state_idx ON sources (account_scope, state);
CREATE INDEX sources_scope_name_idx ON sources (account_scope, original_filename);
CREATE UNIQUE INDEX sources_version_identity ON sources (account_scope, document_key, version);
CREATE INDEX source_origins_source_idx ON source_origins (source_id);
CREATE INDEX source_passages_source_idx ON source_passages (source_id);

CREATE TRIGGER source_passages_ai AFTER INSERT ON source_passages BEGIN
  INSERT INTO source_search (rowid, text, context, account_scope, source_id, passage_id)
  SELECT new.id, new.text, trim(coalesce(sources.original_filename, '') || ' ' || coalesce(new.heading, '')), sources.account_scope, new.source_id, new.id
  FROM sources WHERE sources.id = new.source_id;
END;

CREATE TRIGGER source_passages_ad AFTER DELETE ON source_passages BEGIN
  DELETE FROM source_search WHERE rowid = old.id;
END;

CREATE TRIGGER source_passages_au AFTER UPDATE ON source_passages BEGIN
  DELETE FROM source_search WHERE rowid = old.id;
  INSERT INTO source_search (rowid, text, context, account_scope, source_id, passage_id)
  SELECT new.id, new.text, trim(coalesce(sources.original_filename, '') || ' ' || coalesce(new.heading, '')), sources.account_scope, new.source_id, new.id
  FROM sources WHERE sources.id = new.source_id;
END;

-- Stated on its own: passages deleted by the cascade fire their triggers only when recursive
-- triggers are on, and the index must not depend on that setting.
CREATE TRIGGER sources_ad AFTER DELETE ON sources BEGIN
  DELETE FROM source_search WHERE source_id = old.id;
END;

-- The index is derived: rebuild it from the passages that now exist.
DELETE FROM source_search;

INSERT INTO source_search (rowid, text, context, account_scope, source_id, passage_id)
SELECT p.id, p.text, trim(coalesce(s.original_filename, '') || ' ' || coalesce(p.heading, '')), s.account_scope, p.source_id, p.id
FROM source_passages AS p JOIN sources AS s ON s.id = p.source_id;
