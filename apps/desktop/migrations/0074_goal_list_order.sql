-- The goal list reads one account's goals latest period first; this index hands them over in
-- that order, so the list is not sorted anew on every read.
CREATE INDEX idx_business_goals_scope_period ON business_goals (organization_id, scope, period_start);
