-- Tokens live in the credential store; status is derived again on every connect and refresh.
CREATE TABLE social_connections (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  platform TEXT NOT NULL CHECK (platform IN ('instagram', 'tiktok')),
  account_id TEXT NOT NULL,
  account_name TEXT,
  account_avatar_url TEXT,
  follower_count INTEGER,
  status TEXT NOT NULL DEFAULT 'ready',
  scope TEXT NOT NULL DEFAULT '',
  connected_at TEXT NOT NULL DEFAULT (datetime('now')),
  last_synced_at TEXT,
  last_error TEXT,
  UNIQUE (organization_id, platform)
);

CREATE INDEX idx_social_connections_platform ON social_connections (organization_id, platform);
