ALTER TABLE business_goals ADD COLUMN title TEXT;
-- NULL counts money; any other text names the unit, and currency does not apply.
ALTER TABLE business_goals ADD COLUMN target_metric TEXT;
-- Kept apart from the target, so that recording progress never touches it.
ALTER TABLE business_goals ADD COLUMN current_value_cents INTEGER NOT NULL DEFAULT 0;
