-- A retried write with the same operation id is rejected here, and the writer answers with
-- the invoice that exists. NULL stays free for writes without one.
ALTER TABLE invoices ADD COLUMN agent_operation_id TEXT;

CREATE UNIQUE INDEX invoices_agent_operation_id_unique ON invoices (agent_operation_id) WHERE agent_operation_id IS NOT NULL;
