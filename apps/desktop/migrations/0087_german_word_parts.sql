-- Every search of the user's words meets them by one German word rule, which finds a typed word
-- as a part of the compounds that hold it, first, last or in the middle ("Rechnung" in
-- "Stromrechnung", "Pudding" in "Vanillepuddingpulver"). So each word of the passages' index is
-- kept with its letters without diacritics, and those in a full-text index of their trigrams
-- that finds every word holding a text; the program writes a word there once it has its forms
-- (a word with a stem) and takes it away with its word, a batch in one statement, as the index
-- writes each statement's words apart. The words are listed again here
-- without their forms, which the start-up works out. A memory's words go into a trigram index of
-- their own, one row a memory, written from the queue the triggers fill, which starts with every
-- memory.
DROP TABLE source_search_forms;

CREATE TABLE source_search_forms (
  id INTEGER PRIMARY KEY,
  token TEXT NOT NULL UNIQUE,
  stem TEXT,
  spelling TEXT,
  bare TEXT
);

CREATE INDEX source_search_forms_stem ON source_search_forms (stem);
CREATE INDEX source_search_forms_spelling ON source_search_forms (spelling);

CREATE VIRTUAL TABLE source_search_form_parts USING fts5 (
  bare,
  tokenize = 'trigram'
);

INSERT INTO source_search_forms (token)
SELECT DISTINCT token FROM source_search_words WHERE token <> '';

DROP TRIGGER memories_words_au;
DROP TRIGGER memories_words_ad;
DROP TABLE memory_words;

CREATE VIRTUAL TABLE memory_word_parts USING fts5 (
  words,
  tokenize = 'trigram'
);

CREATE TRIGGER memories_words_au AFTER UPDATE OF content ON memories BEGIN
  DELETE FROM memory_word_parts WHERE rowid = old.id;
  INSERT OR IGNORE INTO memory_words_due (memory_id) VALUES (new.id);
END;

CREATE TRIGGER memories_words_ad AFTER DELETE ON memories BEGIN
  DELETE FROM memory_word_parts WHERE rowid = old.id;
  DELETE FROM memory_words_due WHERE memory_id = old.id;
END;

DELETE FROM memory_words_due;
INSERT INTO memory_words_due (memory_id) SELECT id FROM memories;
