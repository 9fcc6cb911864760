-- The identity of a payment intent, so a repeated payment is recognised as the same one.
ALTER TABLE invoice_payments ADD COLUMN agent_operation_id TEXT;

CREATE UNIQUE INDEX invoice_payments_agent_operation_id_unique ON invoice_payments (agent_operation_id) WHERE agent_operation_id IS NOT NULL;
