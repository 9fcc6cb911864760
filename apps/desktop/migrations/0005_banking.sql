CREATE TABLE bank_imports (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  original_filename TEXT NOT NULL,
  storage_path TEXT NOT NULL,
  format TEXT NOT NULL CHECK (format IN ('csv', 'xlsx')),
  imported_at TEXT NOT NULL DEFAULT (datetime('now')),
  row_count INTEGER NOT NULL DEFAULT 0
);

-- Shared by every import of the device.
CREATE TABLE transaction_categories (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  is_system_default INTEGER NOT NULL DEFAULT 0,
  UNIQUE (organization_id, name)
);

INSERT INTO transaction_categories (organization_id, name, is_system_default) VALUES
  (1, 'Software', 1),
  (1, 'Marketing', 1),
  (1, 'Personal', 1),
  (1, 'Einkauf', 1),
  (1, 'Steuern', 1),
  (1, 'Transport', 1),
  (1, 'Büro', 1),
  (1, 'Revenue', 1),
  (1, 'Refund', 1),
  (1, 'Payout', 1),
  (1, 'Sonstiges', 1);

CREATE TABLE bank_transactions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  bank_import_id INTEGER NOT NULL REFERENCES bank_imports (id) ON DELETE CASCADE,
  occurred_on TEXT NOT NULL,
  description TEXT NOT NULL,
  amount_cents INTEGER NOT NULL,
  currency TEXT NOT NULL DEFAULT 'EUR',
  direction TEXT NOT NULL CHECK (direction IN ('income', 'expense')),
  category_id INTEGER REFERENCES transaction_categories (id) ON DELETE SET NULL,
  category_confidence_pct INTEGER,
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX idx_bank_transactions_org_date ON bank_transactions (organization_id, occurred_on);
CREATE INDEX idx_bank_transactions_import ON bank_transactions (bank_import_id);

-- The user's corrections of automatic categorisation; they inform later guesses and never
-- rewrite history.
CREATE TABLE ai_feedback (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  insight_id INTEGER,
  was_helpful INTEGER,
  correction_text TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX idx_ai_feedback_org ON ai_feedback (organization_id);
