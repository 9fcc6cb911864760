-- The live memories are read on every chat turn that needs them and on every forget request:
-- read them in their newest-first order straight from an index, and find the memories that
-- replaced another without reading the whole scope.
CREATE INDEX memories_live_order ON memories (account_scope, validation_status, created_at);
CREATE INDEX memories_supersedes ON memories (account_scope, supersedes_id) WHERE supersedes_id IS NOT NULL;
