-- Two bookings with the same date, description, amount and direction are the same booking,
-- whichever file they came from, so re-importing a statement adds nothing. A statement may
-- still hold genuinely identical bookings (two equal card payments on one day): the importer
-- numbers them in file order, so only the n-th of one statement meets the n-th of another.
ALTER TABLE bank_transactions ADD COLUMN occurrence INTEGER NOT NULL DEFAULT 1;

-- Bookings stored before the key existed are all kept: identical ones are numbered in the
-- order they arrived instead of being merged.
UPDATE bank_transactions
SET occurrence = numbered.n
FROM (
  SELECT id, row_number() OVER (
    PARTITION BY organization_id, occurred_on, description, amount_cents, direction
    ORDER BY id) AS n
  FROM bank_transactions
) AS numbered
WHERE numbered.id = bank_transactions.id;

CREATE UNIQUE INDEX idx_bank_transactions_dedup ON bank_transactions (organization_id, occurred_on, description, amount_cents, direction, occurrence);
