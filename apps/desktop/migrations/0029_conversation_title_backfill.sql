-- 'auto' titles may be derived again; 'user' titles were typed and are never touched.
ALTER TABLE conversations ADD COLUMN title_source TEXT NOT NULL DEFAULT 'auto';
-- 1 once the start-up title repair has looked at the row; the partial index keeps that
-- repair to one indexed query per start.
ALTER TABLE conversations ADD COLUMN title_backfilled INTEGER NOT NULL DEFAULT 0;

CREATE INDEX idx_conversations_title_backfill ON conversations (title_backfilled) WHERE title_backfilled = 0;
