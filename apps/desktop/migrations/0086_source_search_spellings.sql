-- The search index keeps umlauts and the other marks of letters (remove_diacritics 0), so that
-- "ändere" and "andere", "schon" and "schön" are two words; a word typed without them, or with
-- ae, oe, ue and ss, still finds them through the spelling key each listed token now has. The
-- index is filled anew from the passages; its words are counted and listed again from the queue,
-- which the start-up works off and searches count through the index until then.
DROP TABLE source_search;

CREATE VIRTUAL TABLE source_search USING fts5 (
  text,
  context,
  owner,
  account_scope UNINDEXED,
  source_id UNINDEXED,
  passage_id UNINDEXED,
  tokenize = 'unicode61 remove_diacritics 0'
);

INSERT INTO source_search (rowid, text, context, owner, account_scope, source_id, passage_id)
SELECT p.id, p.text, trim(coalesce(s.original_filename, '') || ' ' || coalesce(p.heading, '')), o.owner, s.account_scope, p.source_id, p.id
FROM source_passages p JOIN sources s ON s.id = p.source_id JOIN source_search_owners o ON o.source_id = s.id;

DROP TABLE source_search_forms;

CREATE TABLE source_search_forms (
  token TEXT PRIMARY KEY,
  stem TEXT,
  stem_backward TEXT,
  spelling TEXT
) WITHOUT ROWID;

CREATE INDEX source_search_forms_stem ON source_search_forms (stem);
CREATE INDEX source_search_forms_backward ON source_search_forms (stem_backward);
CREATE INDEX source_search_forms_spelling ON source_search_forms (spelling);

DELETE FROM source_search_words;
DELETE FROM source_search_words_due;
INSERT INTO source_search_words_due (account_scope, text, context, change)
SELECT account_scope, text, context, 1 FROM source_search;
