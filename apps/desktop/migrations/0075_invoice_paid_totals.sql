-- The invoice list sums the payments of every invoice of an account in one read, each invoice's
-- in the order they were booked (a sum that reaches the 64-bit limit stops there, so the order
-- counts). With the booking order and the amount beside the invoice in the index, that read
-- touches no payment row and sorts nothing. The index this one replaces held the invoice alone,
-- a prefix of it, so every lookup by invoice still finds it.
DROP INDEX idx_invoice_payments_invoice;
CREATE INDEX idx_invoice_payments_invoice_amount ON invoice_payments (invoice_id, id, amount_cents);
