-- Stored as it arrives and resolved once that row is present, so import order does not matter.
ALTER TABLE memories ADD COLUMN cloud_supersedes_id TEXT;

CREATE INDEX memories_cloud_supersedes ON memories (account_scope, cloud_supersedes_id) WHERE cloud_supersedes_id IS NOT NULL;
