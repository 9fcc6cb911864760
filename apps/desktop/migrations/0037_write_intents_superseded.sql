-- 0 once the user chose to write anew: the attempt stays pending and visible but no longer
-- holds the record.
ALTER TABLE write_intents ADD COLUMN blocking INTEGER NOT NULL DEFAULT 1;

DROP INDEX write_intents_open;

CREATE UNIQUE INDEX write_intents_open ON write_intents (scope, kind, target) WHERE status = 'pending' AND blocking = 1;
