-- An issued invoice is a legal document: every new column is nullable or defaults to what an
-- older invoice meant, so nothing an existing invoice says changes.
ALTER TABLE invoices ADD COLUMN service_date_from TEXT;
ALTER TABLE invoices ADD COLUMN service_date_to TEXT;
ALTER TABLE invoices ADD COLUMN due_on TEXT;
ALTER TABLE invoices ADD COLUMN small_business INTEGER NOT NULL DEFAULT 0 CHECK (small_business IN (0, 1));
ALTER TABLE invoices ADD COLUMN issuer_tax_number TEXT;
ALTER TABLE invoices ADD COLUMN issuer_vat_id TEXT;

ALTER TABLE invoice_items ADD COLUMN tax_rate_bp INTEGER NOT NULL DEFAULT 0;

-- Each item takes its invoice's one rate, so no historical total changes.
UPDATE invoice_items
SET tax_rate_bp = (SELECT invoices.tax_rate_bp FROM invoices WHERE invoices.id = invoice_items.invoice_id)
WHERE EXISTS (SELECT 1 FROM invoices WHERE invoices.id = invoice_items.invoice_id);

ALTER TABLE invoice_payments ADD COLUMN method TEXT NOT NULL DEFAULT 'bank_transfer';
ALTER TABLE invoice_payments ADD COLUMN note TEXT;
-- '' marks payments recorded before writers stored the time.
ALTER TABLE invoice_payments ADD COLUMN created_at TEXT NOT NULL DEFAULT '';
