-- The one local organisation: every business row points at it; it never tells accounts apart.
CREATE TABLE organizations (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  timezone TEXT NOT NULL DEFAULT 'UTC',
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

INSERT INTO organizations (id, name, timezone) VALUES (1, 'My Business', 'UTC');

CREATE TABLE business_goals (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  goal_type TEXT NOT NULL,
  target_value_cents INTEGER NOT NULL,
  currency TEXT NOT NULL DEFAULT 'EUR',
  period_start TEXT NOT NULL,
  period_end TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX idx_business_goals_org ON business_goals (organization_id);

-- A static role model, seeded once and not enforced: the local user always acts as OWNER.
CREATE TABLE roles (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL UNIQUE
);

CREATE TABLE permissions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  key TEXT NOT NULL UNIQUE
);

CREATE TABLE role_permissions (
  role_id INTEGER NOT NULL REFERENCES roles (id) ON DELETE CASCADE,
  permission_id INTEGER NOT NULL REFERENCES permissions (id) ON DELETE CASCADE,
  PRIMARY KEY (role_id, permission_id)
);

INSERT INTO roles (id, name) VALUES
  (1, 'OWNER'),
  (2, 'ADMIN'),
  (3, 'MEMBER'),
  (4, 'ACCOUNTANT'),
  (5, 'ANALYST');

INSERT INTO permissions (id, key) VALUES
  (1, 'view_financials'),
  (2, 'edit_payouts'),
  (3, 'create_invoice'),
  (4, 'connect_shopify'),
  (5, 'view_networking'),
  (6, 'approve_outreach'),
  (7, 'manage_users'),
  (8, 'manage_goals');

INSERT INTO role_permissions (role_id, permission_id) SELECT 1, id FROM permissions;

CREATE TABLE audit_logs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  actor TEXT NOT NULL DEFAULT 'owner',
  action TEXT NOT NULL,
  entity_type TEXT NOT NULL,
  entity_id INTEGER,
  details_json TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX idx_audit_logs_org ON audit_logs (organization_id);

CREATE TABLE notifications (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  category TEXT NOT NULL,
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  read_at TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX idx_notifications_org ON notifications (organization_id);
