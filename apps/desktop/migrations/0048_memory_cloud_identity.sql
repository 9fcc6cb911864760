-- The cloud memory a row mirrors; importing the same one twice adds nothing.
ALTER TABLE memories ADD COLUMN cloud_id TEXT;

CREATE UNIQUE INDEX memories_cloud_identity ON memories (account_scope, cloud_id) WHERE cloud_id IS NOT NULL;
