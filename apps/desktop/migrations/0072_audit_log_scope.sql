-- Whose request wrote each audit entry: an account scope, or 'device' for the installation's own
-- events. Entries from before the column belong to no known account and are no longer listed.
ALTER TABLE audit_logs ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
