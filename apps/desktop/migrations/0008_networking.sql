-- The unique key, not the code, prevents a second first contact with the same person.
CREATE TABLE leads (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  platform TEXT NOT NULL,
  platform_user_id TEXT NOT NULL,
  display_name TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'new' CHECK (status IN ('new', 'review', 'contacted', 'replied', 'follow_up', 'converted', 'archived')),
  ai_score INTEGER NOT NULL DEFAULT 0,
  source_content_id TEXT,
  first_contact_at TEXT,
  last_contact_at TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (organization_id, platform, platform_user_id)
);

CREATE INDEX idx_leads_org_status ON leads (organization_id, status);

-- Templates are editable data, never compiled into the logic.
CREATE TABLE outreach_templates (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  body TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

-- [Name] is filled with the lead's name when a message is drafted.
INSERT INTO outreach_templates (organization_id, name, body) VALUES (
  1,
  'Opening Message (Standard)',
  'Hallo [Name],

danke, dass du auf mein Video reagiert hast! Mich würde interessieren, was du dir gerade vornimmst: Welche Ziele hast du dir gesetzt, und welche Erfahrungen hast du auf dem Gebiet schon gesammelt?

Viele Grüße'
);

CREATE TABLE outreach_messages (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  lead_id INTEGER NOT NULL REFERENCES leads (id) ON DELETE CASCADE,
  -- A template that messages use cannot be deleted.
  template_id INTEGER NOT NULL REFERENCES outreach_templates (id) ON DELETE RESTRICT,
  status TEXT NOT NULL DEFAULT 'drafted' CHECK (status IN ('drafted', 'approved', 'sent_manually', 'skipped')),
  drafted_text TEXT NOT NULL,
  approved_at TEXT,
  marked_sent_at TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX idx_outreach_messages_lead ON outreach_messages (lead_id);
