-- The live memories are read on every chat turn that needs them and on every forget request:
-- read them in their newest-first order straight from an index, and find the memories that
-- replaced another (the live filter, and the check of every deleted memory's successors)
-- without reading the whole table.
CREATE INDEX memories_live_order ON memories (account_scope, validation_status, created_at);
CREATE INDEX memories_supersedes ON memories (supersedes_id) WHERE supersedes_id IS NOT NULL;
