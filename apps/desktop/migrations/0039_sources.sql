-- The archive of original documents. A document is keyed by a UUID so that its identity
-- survives export, backup and sync; the same bytes are one document per account.
CREATE TABLE sources (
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
  state TEXT NOT NULL DEFAULT 'received' CHECK (state IN ('received', 'stored', 'extracted', 'failed', 'unsupported')),
  extractor TEXT,
  extractor_version TEXT,
  extraction_error TEXT,
  version INTEGER NOT NULL DEFAULT 1,
  supersedes_id TEXT REFERENCES sources (id) ON DELETE SET NULL,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE UNIQUE INDEX sources_content_identity ON sources (account_scope, content_hash);
CREATE INDEX sources_scope_state_idx ON sources (account_scope, state);
CREATE INDEX sources_scope_name_idx ON sources (account_scope, original_filename);

-- Every arrival of the same content, and from where.
CREATE TABLE source_origins (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  source_id TEXT NOT NULL REFERENCES sources (id) ON DELETE CASCADE,
  origin TEXT NOT NULL,
  arrived_as TEXT,
  received_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX source_origins_source_idx ON source_origins (source_id);

-- The extracted text in quotable pieces.
CREATE TABLE source_passages (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  source_id TEXT NOT NULL REFERENCES sources (id) ON DELETE CASCADE,
  ordinal INTEGER NOT NULL,
  heading TEXT,
  page INTEGER,
  text TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (source_id, ordinal)
);

CREATE INDEX source_passages_source_idx ON source_passages (source_id);

-- Fed by triggers only, so it cannot disagree with the passages. The account scope stands in
-- the index so that the account filter sits in the same WHERE clause as the MATCH. Each row's
-- rowid is its passage's id, which keeps removing a passage's row a direct lookup.
CREATE VIRTUAL TABLE source_search USING fts5 (
  text,
  account_scope UNINDEXED,
  source_id UNINDEXED,
  passage_id UNINDEXED,
  tokenize = 'unicode61'
);

CREATE TRIGGER source_passages_ai AFTER INSERT ON source_passages BEGIN
  INSERT INTO source_search (rowid, text, account_scope, source_id, passage_id)
  SELECT new.id, new.text, sources.account_scope, new.source_id, new.id
  FROM sources WHERE sources.id = new.source_id;
END;

CREATE TRIGGER source_passages_ad AFTER DELETE ON source_passages BEGIN
  DELETE FROM source_search WHERE rowid = old.id;
END;

CREATE TRIGGER source_passages_au AFTER UPDATE ON source_passages BEGIN
  DELETE FROM source_search WHERE rowid = old.id;
  INSERT INTO source_search (rowid, text, account_scope, source_id, passage_id)
  SELECT new.id, new.text, sources.account_scope, new.source_id, new.id
  FROM sources WHERE sources.id = new.source_id;
END;

-- Stated on its own: passages deleted by the cascade fire their triggers only when recursive
-- triggers are on, and the index must not depend on that setting.
CREATE TRIGGER sources_ad AFTER DELETE ON sources BEGIN
  DELETE FROM source_search WHERE source_id = old.id;
END;
