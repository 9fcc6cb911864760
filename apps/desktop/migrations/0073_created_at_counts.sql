-- The overview graph counts each area's rows of one account created since a moment; these
-- indexes answer that count without reading the rows.
CREATE INDEX idx_business_goals_scope_created ON business_goals (organization_id, scope, created_at);
CREATE INDEX idx_payouts_scope_created ON payouts (organization_id, scope, created_at);
CREATE INDEX idx_invoices_scope_created ON invoices (organization_id, scope, created_at);
CREATE INDEX idx_bank_transactions_scope_created ON bank_transactions (organization_id, scope, created_at);
CREATE INDEX idx_trading_analyses_scope_created ON trading_analyses (organization_id, scope, created_at);
CREATE INDEX idx_leads_scope_created ON leads (organization_id, scope, created_at);
