CREATE TABLE invoices (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  invoice_number TEXT NOT NULL,
  issued_on TEXT NOT NULL,
  customer_name TEXT NOT NULL,
  customer_address TEXT NOT NULL DEFAULT '',
  tax_rate_bp INTEGER NOT NULL DEFAULT 0,
  subtotal_cents INTEGER NOT NULL,
  tax_cents INTEGER NOT NULL,
  total_cents INTEGER NOT NULL,
  currency TEXT NOT NULL DEFAULT 'EUR',
  status TEXT NOT NULL DEFAULT 'draft' CHECK (status IN ('draft', 'issued')),
  payout_id INTEGER REFERENCES payouts (id) ON DELETE SET NULL,
  pdf_path TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (organization_id, invoice_number)
);

CREATE INDEX idx_invoices_org ON invoices (organization_id);

CREATE TABLE invoice_items (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  invoice_id INTEGER NOT NULL REFERENCES invoices (id) ON DELETE CASCADE,
  description TEXT NOT NULL,
  quantity INTEGER NOT NULL DEFAULT 1,
  unit_price_cents INTEGER NOT NULL,
  line_total_cents INTEGER NOT NULL
);

CREATE INDEX idx_invoice_items_invoice ON invoice_items (invoice_id);

-- Whether an invoice is paid is derived from these rows, never stored on the invoice.
CREATE TABLE invoice_payments (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  invoice_id INTEGER NOT NULL REFERENCES invoices (id) ON DELETE CASCADE,
  paid_on TEXT NOT NULL,
  amount_cents INTEGER NOT NULL,
  bank_transaction_id INTEGER REFERENCES bank_transactions (id) ON DELETE SET NULL
);

CREATE INDEX idx_invoice_payments_invoice ON invoice_payments (invoice_id);
