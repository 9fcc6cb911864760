-- A feed's series are stored as the occurrences of a window around the day they were read; the
-- day is kept so that a feed read on another day is fetched whole again instead of being answered
-- "not modified" and keeping an old window. Beside it, what that reading left out: events read as
-- UTC for want of a known zone, and series too dense to show.
ALTER TABLE calendar_subscriptions ADD COLUMN window_day TEXT;
ALTER TABLE calendar_subscriptions ADD COLUMN last_read_as_utc INTEGER NOT NULL DEFAULT 0;
ALTER TABLE calendar_subscriptions ADD COLUMN last_skipped_series INTEGER NOT NULL DEFAULT 0;

-- Every calendar read names the organisation, the account and a period: one index of all three
-- answers the count of a period and each page of it without reading a row it does not show. The
-- two it replaces held only two of the three, so each row of a period was read to test the third.
DROP INDEX idx_calendar_events_org_range;
DROP INDEX idx_calendar_events_scope;
CREATE INDEX idx_calendar_events_scope_range ON calendar_events (organization_id, scope, starts_at);
