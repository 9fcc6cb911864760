-- Set only by writers that decide by policy; older rows and plain entries keep NULL.
ALTER TABLE audit_logs ADD COLUMN risk_level TEXT CHECK (risk_level IN ('read', 'low_write', 'medium', 'high'));
ALTER TABLE audit_logs ADD COLUMN result TEXT CHECK (result IN ('success', 'denied', 'failed'));
ALTER TABLE audit_logs ADD COLUMN request_id TEXT;
