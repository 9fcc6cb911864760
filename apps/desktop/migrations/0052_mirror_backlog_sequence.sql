-- Renewed on every write to the row; a retry acts only on the seq it read.
ALTER TABLE memory_mirror_backlog ADD COLUMN seq INTEGER NOT NULL DEFAULT 1;
