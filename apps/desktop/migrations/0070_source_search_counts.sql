-- A search takes its best rows from the index alone and joins only those. For that the owner
-- token says whether a passage may be shown: 'x' and the scope in hexadecimal for a passage of a
-- readable document ('extracted', 'partially_extracted') that no newer version of the same
-- account replaces, 'y' and the scope for every other passage of the account. Lengths and
-- weights stay as they were, so the ranking does not change.
-- Beside the index, the number of its rows per account and word (source_search_words), so that
-- a search counts its terms with one look-up each instead of walking every match. The words
-- are the index's own tokens of text and context; they are counted by the program from the
-- queue below, which the triggers fill whoever writes a passage.

CREATE INDEX sources_superseding ON sources (supersedes_id) WHERE supersedes_id IS NOT NULL;

-- token '' counts the account's rows.
CREATE TABLE source_search_words (
  token TEXT NOT NULL,
  account_scope TEXT NOT NULL,
  passages INTEGER NOT NULL,
  PRIMARY KEY (token, account_scope)
) WITHOUT ROWID;

-- Index rows still to be counted (change 1) or taken off the counts (change -1).
CREATE TABLE source_search_words_due (
  id INTEGER PRIMARY KEY,
  account_scope TEXT NOT NULL,
  text TEXT NOT NULL,
  context TEXT NOT NULL,
  change INTEGER NOT NULL
);

-- The owner token of each document's passages.
CREATE VIEW source_search_owners AS
SELECT s.id AS source_id,
  CASE WHEN s.state IN ('extracted', 'partially_extracted') AND NOT EXISTS (SELECT 1 FROM sources n WHERE n.supersedes_id = s.id AND n.account_scope = s.account_scope) THEN 'x' ELSE 'y' END || hex(s.account_scope) AS owner
FROM sources s;

-- Writing through these views keeps the index and its count queue together: a passage's row
-- is put into the index and queued to be counted, or queued to be taken off and removed; and a
-- document's passages get its owner token again.
CREATE VIEW source_search_put (passage_id) AS SELECT NULL;
CREATE VIEW source_search_take (passage_id) AS SELECT NULL;
CREATE VIEW source_search_reown (source_id) AS SELECT NULL;

CREATE TRIGGER source_search_put_row INSTEAD OF INSERT ON source_search_put BEGIN
  INSERT INTO source_search (rowid, text, context, owner, account_scope, source_id, passage_id)
  SELECT p.id, p.text, trim(coalesce(s.original_filename, '') || ' ' || coalesce(p.heading, '')), o.owner, s.account_scope, p.source_id, p.id
  FROM source_passages p JOIN sources s ON s.id = p.source_id JOIN source_search_owners o ON o.source_id = s.id
  WHERE p.id = new.passage_id;
  INSERT INTO source_search_words_due (account_scope, text, context, change)
  SELECT account_scope, text, context, 1 FROM source_search WHERE rowid = new.passage_id;
END;

CREATE TRIGGER source_search_take_row INSTEAD OF INSERT ON source_search_take BEGIN
  INSERT INTO source_search_words_due (account_scope, text, context, change)
  SELECT account_scope, text, context, -1 FROM source_search WHERE rowid = new.passage_id;
  DELETE FROM source_search WHERE rowid = new.passage_id;
END;

CREATE TRIGGER source_search_reown_rows INSTEAD OF INSERT ON source_search_reown BEGIN
  UPDATE source_search SET owner = (SELECT owner FROM source_search_owners WHERE source_id = new.source_id)
  WHERE rowid IN (SELECT id FROM source_passages WHERE source_id = new.source_id);
END;

DROP TRIGGER source_passages_ai;
DROP TRIGGER source_passages_ad;
DROP TRIGGER source_passages_au;

CREATE TRIGGER source_passages_ai AFTER INSERT ON source_passages BEGIN
  INSERT INTO source_search_put VALUES (new.id);
END;

CREATE TRIGGER source_passages_ad AFTER DELETE ON source_passages BEGIN
  INSERT INTO source_search_take VALUES (old.id);
END;

CREATE TRIGGER source_passages_au AFTER UPDATE ON source_passages BEGIN
  INSERT INTO source_search_take VALUES (old.id);
  INSERT INTO source_search_put VALUES (new.id);
END;

-- The owner token of a document's passages follows its state and its replacement.
CREATE TRIGGER sources_search_state AFTER UPDATE OF state ON sources
WHEN (old.state IN ('extracted', 'partially_extracted')) <> (new.state IN ('extracted', 'partially_extracted'))
BEGIN
  INSERT INTO source_search_reown VALUES (new.id);
END;

CREATE TRIGGER sources_search_replaced AFTER INSERT ON sources WHEN new.supersedes_id IS NOT NULL
BEGIN
  INSERT INTO source_search_reown VALUES (new.supersedes_id);
END;

CREATE TRIGGER sources_search_replacement AFTER UPDATE OF supersedes_id ON sources
WHEN old.supersedes_id IS NOT new.supersedes_id
BEGIN
  INSERT INTO source_search_reown VALUES (old.supersedes_id);
  INSERT INTO source_search_reown VALUES (new.supersedes_id);
END;

CREATE TRIGGER sources_search_unreplaced AFTER DELETE ON sources WHEN old.supersedes_id IS NOT NULL
BEGIN
  INSERT INTO source_search_reown VALUES (old.supersedes_id);
END;

UPDATE source_search SET owner = 'y' || substr(owner, 2)
WHERE rowid IN (
  SELECT p.id FROM source_passages p JOIN source_search_owners o ON o.source_id = p.source_id
  WHERE o.owner LIKE 'y%'
);

INSERT INTO source_search_words_due (account_scope, text, context, change)
SELECT account_scope, text, context, 1 FROM source_search;
