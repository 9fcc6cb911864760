-- The operation id the cloud was asked under; existing rows have none.
ALTER TABLE memory_mirror_backlog ADD COLUMN operation_id TEXT;
