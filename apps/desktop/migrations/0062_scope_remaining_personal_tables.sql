-- Every remaining personal table gets its owner. Rows that exist now become 'unattributed':
-- kept and counted, shown to nobody, never given an owner later.
ALTER TABLE conversations ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
CREATE INDEX idx_conversations_scope ON conversations (scope, updated_at);

ALTER TABLE payouts ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';

-- As for invoices: a payout takes a scope only when settled 'payout' intents whose result it
-- is are all of one scope.
UPDATE payouts
SET scope = (
  SELECT min(w.scope) FROM write_intents AS w
  WHERE w.kind = 'payout' AND w.status = 'settled' AND w.result_id = CAST(payouts.id AS TEXT))
WHERE (
  SELECT COUNT(DISTINCT w.scope) FROM write_intents AS w
  WHERE w.kind = 'payout' AND w.status = 'settled' AND w.result_id = CAST(payouts.id AS TEXT)) = 1;

CREATE INDEX idx_payouts_scope ON payouts (scope, occurred_on);

ALTER TABLE subscriptions ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
CREATE INDEX idx_subscriptions_scope ON subscriptions (scope);

ALTER TABLE bank_imports ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
CREATE INDEX idx_bank_imports_scope ON bank_imports (scope);

-- The same booking is the same booking per account: re-importing a statement adds nothing
-- for that account, while a second account gets its own copy.
ALTER TABLE bank_transactions ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
DROP INDEX idx_bank_transactions_dedup;
CREATE UNIQUE INDEX idx_bank_transactions_dedup ON bank_transactions (organization_id, scope, occurred_on, description, amount_cents, direction, occurrence);
CREATE INDEX idx_bank_transactions_scope ON bank_transactions (scope);

ALTER TABLE ai_feedback ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';

ALTER TABLE market_requests ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
CREATE INDEX idx_market_requests_scope ON market_requests (scope);

ALTER TABLE trading_analyses ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
CREATE INDEX idx_trading_analyses_scope ON trading_analyses (scope);

ALTER TABLE trading_images ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';

-- Streams, events and bars cascade from the connection, so it is never rebuilt: the
-- connection stays one per device, and its writer refuses another account's row.
ALTER TABLE tradingview_connections ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
CREATE INDEX idx_tradingview_connections_scope ON tradingview_connections (scope);

-- Outreach messages cascade from leads, so leads are never rebuilt: a lead stays unique per
-- device, and its writer refuses another account's row.
ALTER TABLE leads ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
CREATE INDEX idx_leads_scope ON leads (scope);

ALTER TABLE outreach_templates ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
DROP INDEX idx_outreach_templates_one_default;
CREATE UNIQUE INDEX idx_outreach_templates_one_default ON outreach_templates (organization_id, scope) WHERE is_default = 1;
CREATE INDEX idx_outreach_templates_scope ON outreach_templates (scope);

ALTER TABLE outreach_messages ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
CREATE INDEX idx_outreach_messages_scope ON outreach_messages (scope);

ALTER TABLE notifications ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
ALTER TABLE body_profile ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
ALTER TABLE body_metrics ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
ALTER TABLE body_goals ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';
ALTER TABLE nutrition_entries ADD COLUMN scope TEXT NOT NULL DEFAULT 'unattributed';

-- One profile per account instead of one per device. Nothing references the profile, so it
-- is rebuilt alone; every existing row is kept, under a new id.
CREATE TABLE communication_profile_new (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_scope TEXT NOT NULL DEFAULT 'unattributed',
  preferred_language TEXT,
  response_length TEXT CHECK (response_length IN ('short', 'medium', 'long')),
  formality TEXT CHECK (formality IN ('casual', 'neutral', 'formal')),
  directness TEXT CHECK (directness IN ('gentle', 'balanced', 'direct')),
  technical_depth TEXT CHECK (technical_depth IN ('low', 'medium', 'high')),
  tone TEXT,
  confidence REAL NOT NULL DEFAULT 0.3 CHECK (confidence >= 0 AND confidence <= 1),
  source TEXT NOT NULL DEFAULT 'inferred' CHECK (source IN ('explicit', 'inferred')),
  updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

INSERT INTO communication_profile_new (account_scope, preferred_language, response_length, formality, directness, technical_depth, tone, confidence, source, updated_at)
SELECT 'unattributed', preferred_language, response_length, formality, directness, technical_depth, tone, confidence, source, updated_at
FROM communication_profile ORDER BY id;

DROP TABLE communication_profile;
ALTER TABLE communication_profile_new RENAME TO communication_profile;

-- Any number of quarantined profiles, one per real account.
CREATE UNIQUE INDEX idx_communication_profile_account ON communication_profile (account_scope) WHERE account_scope <> 'unattributed';

-- The connection tables carry their uniqueness inline, so they are rebuilt to make it per
-- account. Here the account column is account_scope: scope holds the OAuth scope.
CREATE TABLE shopify_connections_new (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  account_scope TEXT NOT NULL DEFAULT 'unattributed',
  shop_domain TEXT NOT NULL,
  client_id TEXT NOT NULL,
  scope TEXT NOT NULL,
  shop_name TEXT,
  connected_at TEXT NOT NULL DEFAULT (datetime('now')),
  last_synced_at TEXT,
  last_error TEXT,
  UNIQUE (organization_id, account_scope, shop_domain)
);

INSERT INTO shopify_connections_new (id, organization_id, account_scope, shop_domain, client_id, scope, shop_name, connected_at, last_synced_at, last_error)
SELECT id, organization_id, 'unattributed', shop_domain, client_id, scope, shop_name, connected_at, last_synced_at, last_error
FROM shopify_connections;

CREATE TABLE social_connections_new (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  account_scope TEXT NOT NULL DEFAULT 'unattributed',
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
  UNIQUE (organization_id, account_scope, platform)
);

INSERT INTO social_connections_new (id, organization_id, account_scope, platform, account_id, account_name, account_avatar_url, follower_count, status, scope, connected_at, last_synced_at, last_error)
SELECT id, organization_id, 'unattributed', platform, account_id, account_name, account_avatar_url, follower_count, status, scope, connected_at, last_synced_at, last_error
FROM social_connections;

CREATE TABLE calendar_subscriptions_new (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  scope TEXT NOT NULL DEFAULT 'unattributed',
  name TEXT NOT NULL,
  url TEXT NOT NULL,
  provider TEXT NOT NULL DEFAULT 'other',
  source_key TEXT NOT NULL,
  etag TEXT,
  last_modified TEXT,
  enabled INTEGER NOT NULL DEFAULT 1 CHECK (enabled IN (0, 1)),
  last_synced_at TEXT,
  last_error TEXT,
  last_added INTEGER NOT NULL DEFAULT 0,
  last_updated INTEGER NOT NULL DEFAULT 0,
  last_removed INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (organization_id, scope, url)
);

INSERT INTO calendar_subscriptions_new (id, organization_id, scope, name, url, provider, source_key, etag, last_modified, enabled, last_synced_at, last_error, last_added, last_updated, last_removed, created_at)
SELECT id, organization_id, 'unattributed', name, url, provider, source_key, etag, last_modified, enabled, last_synced_at, last_error, last_added, last_updated, last_removed, created_at
FROM calendar_subscriptions;

-- The new tables continue the old id sequences, so ids of deleted rows are never reused.
DELETE FROM sqlite_sequence WHERE name IN ('shopify_connections_new', 'social_connections_new', 'calendar_subscriptions_new');
INSERT INTO sqlite_sequence (name, seq)
SELECT name || '_new', seq FROM sqlite_sequence WHERE name IN ('shopify_connections', 'social_connections', 'calendar_subscriptions');

DROP TABLE shopify_connections;
DROP TABLE social_connections;
DROP TABLE calendar_subscriptions;

ALTER TABLE shopify_connections_new RENAME TO shopify_connections;
ALTER TABLE social_connections_new RENAME TO social_connections;
ALTER TABLE calendar_subscriptions_new RENAME TO calendar_subscriptions;

CREATE INDEX idx_shopify_connections_account_scope ON shopify_connections (account_scope);
CREATE INDEX idx_social_connections_platform ON social_connections (organization_id, account_scope, platform);
CREATE INDEX idx_calendar_subscriptions_enabled ON calendar_subscriptions (organization_id, scope, enabled);
