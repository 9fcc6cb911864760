ALTER TABLE payouts ADD COLUMN agent_operation_id TEXT;

CREATE UNIQUE INDEX payouts_agent_operation_id_unique ON payouts (agent_operation_id) WHERE agent_operation_id IS NOT NULL;
