-- The account moves into an indexed column of the search index, as one token per account
-- ('x' and the scope's bytes in hexadecimal), so that a search filters by account inside the
-- index instead of reading the stored row of every match of every account.
DROP TRIGGER source_passages_ai;
DROP TRIGGER source_passages_ad;
DROP TRIGGER source_passages_au;
DROP TRIGGER sources_ad;

DROP TABLE source_search;

CREATE VIRTUAL TABLE source_search USING fts5 (
  text,
  context,
  owner,
  account_scope UNINDEXED,
  source_id UNINDEXED,
  passage_id UNINDEXED,
  tokenize = 'unicode61'
);

CREATE TRIGGER source_passages_ai AFTER INSERT ON source_passages BEGIN
  INSERT INTO source_search (rowid, text, context, owner, account_scope, source_id, passage_id)
  SELECT new.id, new.text, trim(coalesce(sources.original_filename, '') || ' ' || coalesce(new.heading, '')), 'x' || hex(sources.account_scope), sources.account_scope, new.source_id, new.id
  FROM sources WHERE sources.id = new.source_id;
END;

CREATE TRIGGER source_passages_ad AFTER DELETE ON source_passages BEGIN
  DELETE FROM source_search WHERE rowid = old.id;
END;

CREATE TRIGGER source_passages_au AFTER UPDATE ON source_passages BEGIN
  DELETE FROM source_search WHERE rowid = old.id;
  INSERT INTO source_search (rowid, text, context, owner, account_scope, source_id, passage_id)
  SELECT new.id, new.text, trim(coalesce(sources.original_filename, '') || ' ' || coalesce(new.heading, '')), 'x' || hex(sources.account_scope), sources.account_scope, new.source_id, new.id
  FROM sources WHERE sources.id = new.source_id;
END;

CREATE TRIGGER sources_ad AFTER DELETE ON sources BEGIN
  DELETE FROM source_search WHERE source_id = old.id;
END;

INSERT INTO source_search (rowid, text, context, owner, account_scope, source_id, passage_id)
SELECT p.id, p.text, trim(coalesce(s.original_filename, '') || ' ' || coalesce(p.heading, '')), 'x' || hex(s.account_scope), s.account_scope, p.source_id, p.id
FROM source_passages AS p JOIN sources AS s ON s.id = p.source_id;
