-- The words of every memory, so that a chat turn and a forget request look up the memories
-- that hold a word instead of reading every live memory. Each word is a lower-cased piece of
-- four characters or more with its umlauts folded; a memory's words are written by the memory
-- store from the queue below, which the triggers fill whoever writes the row, so a memory
-- written by any road (an import, a restored file, plain SQL) is found.
CREATE TABLE memory_words (
  word TEXT NOT NULL,
  memory_id INTEGER NOT NULL,
  PRIMARY KEY (word, memory_id)
) WITHOUT ROWID;

CREATE INDEX memory_words_of_memory ON memory_words (memory_id);

-- Memories whose words are still to be written.
CREATE TABLE memory_words_due (
  memory_id INTEGER PRIMARY KEY
);

CREATE TRIGGER memories_words_ai AFTER INSERT ON memories BEGIN
  INSERT OR IGNORE INTO memory_words_due (memory_id) VALUES (new.id);
END;

CREATE TRIGGER memories_words_au AFTER UPDATE OF content ON memories BEGIN
  DELETE FROM memory_words WHERE memory_id = old.id;
  INSERT OR IGNORE INTO memory_words_due (memory_id) VALUES (new.id);
END;

CREATE TRIGGER memories_words_ad AFTER DELETE ON memories BEGIN
  DELETE FROM memory_words WHERE memory_id = old.id;
  DELETE FROM memory_words_due WHERE memory_id = old.id;
END;

-- The walk of a turn: live memories in the order of their weight's tie-breakers.
CREATE INDEX memories_confidence_order ON memories (account_scope, validation_status, confidence, created_at);

INSERT INTO memory_words_due (memory_id) SELECT id FROM memories;
