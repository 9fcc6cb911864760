-- The long lists of one account are read a page at a time in their own order, with a count of
-- the whole list beside the page. With the account and the list's order in one index, a page
-- is read without sorting the account's rows and a far page is reached over the index alone;
-- the count reads no row. Every read of these tables names the account, so the indexes of the
-- organisation and the day alone serve none of them and only cost their upkeep on each write.
DROP INDEX idx_payouts_org_date;
CREATE INDEX idx_payouts_account_day ON payouts (organization_id, scope, occurred_on);
CREATE INDEX idx_leads_account_rank ON leads (organization_id, scope, ai_score DESC, created_at DESC, id);
CREATE INDEX idx_leads_account_status_rank ON leads (organization_id, scope, status, ai_score DESC, created_at DESC, id);
DROP INDEX idx_bank_transactions_org_date;
CREATE INDEX idx_bank_transactions_account_day ON bank_transactions (organization_id, scope, occurred_on);
-- A cash-flow summary sums one direction of an account's bookings over a range of days; with
-- the amount in the index that sum reads no booking.
CREATE INDEX idx_bank_transactions_account_direction ON bank_transactions (organization_id, scope, direction, occurred_on, amount_cents);
