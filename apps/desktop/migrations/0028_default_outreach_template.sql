-- The template a new draft starts from: any number of templates, at most one default.
ALTER TABLE outreach_templates ADD COLUMN is_default INTEGER NOT NULL DEFAULT 0;

CREATE UNIQUE INDEX idx_outreach_templates_one_default ON outreach_templates (organization_id) WHERE is_default = 1;
