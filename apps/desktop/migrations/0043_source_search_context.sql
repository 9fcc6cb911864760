-- The file name and heading become a second indexed column, so that the two can be weighted
-- apart at query time and a file name is never quoted as part of a passage.
DROP TRIGGER source_passages_ai;
DROP TRIGGER source_passages_ad;
DROP TRIGGER source_passages_au;
DROP TRIGGER sources_ad;

DROP TABLE source_search;

CREATE VIRTUAL TABLE source_search USING fts5 (
  text,
  context,
  account_scope UNINDEXED,
  source_id UNINDEXED,
  passage_id UNINDEXED,
  tokenize = 'unicode61'
);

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

INSERT INTO source_search (rowid, text, context, account_scope, source_id, passage_id)
SELECT p.id, p.text, trim(coalesce(s.original_filename, '') || ' ' || coalesce(p.heading, '')), s.account_scope, p.source_id, p.id
FROM source_passages AS p JOIN sources AS s ON s.id = p.source_id;
