ALTER TABLE invoices ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';

-- An owner is never guessed. An existing invoice takes a scope only when the write-intent
-- ledger proves it: settled 'invoice' intents whose result is this invoice, all of one scope.
-- A payment recorded by some account proves nothing.
UPDATE invoices
SET scope = (
  SELECT min(w.scope) FROM write_intents AS w
  WHERE w.kind = 'invoice' AND w.status = 'settled' AND w.result_id = CAST(invoices.id AS TEXT))
WHERE (
  SELECT COUNT(DISTINCT w.scope) FROM write_intents AS w
  WHERE w.kind = 'invoice' AND w.status = 'settled' AND w.result_id = CAST(invoices.id AS TEXT)) = 1;

CREATE INDEX idx_invoices_scope ON invoices (scope, id);
