-- 'planned' rows are written before the cloud is asked and prove nothing about it. Rows so
-- far were only written after a confirmed cloud write, so they are 'outstanding'.
ALTER TABLE memory_mirror_backlog ADD COLUMN stage TEXT NOT NULL DEFAULT 'outstanding';
