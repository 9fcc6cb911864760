-- Only the oldest pending attempt per record stays open (the lowest row id among equal
-- times); the others are refused, not deleted, before the database starts enforcing it.
UPDATE write_intents
SET status = 'refused', resolved_at = datetime('now')
WHERE status = 'pending'
  AND EXISTS (
    SELECT 1 FROM write_intents AS older
    WHERE older.status = 'pending'
      AND older.scope = write_intents.scope
      AND older.kind = write_intents.kind
      AND older.target = write_intents.target
      AND (older.created_at < write_intents.created_at
           OR (older.created_at = write_intents.created_at AND older.rowid < write_intents.rowid)));

DROP INDEX write_intents_open;

CREATE UNIQUE INDEX write_intents_open ON write_intents (scope, kind, target) WHERE status = 'pending';
