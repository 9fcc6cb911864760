-- NULL means progress was never recorded; older goals are not backfilled.
ALTER TABLE business_goals ADD COLUMN progress_recorded_at TEXT;
