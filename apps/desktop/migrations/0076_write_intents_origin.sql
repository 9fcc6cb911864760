-- Who began an attempt: the owner on a page, or the agent in a run. An agent's attempt stands on
-- the record the page shows, but never holds the owner's next attempt back.
ALTER TABLE write_intents ADD COLUMN origin TEXT NOT NULL DEFAULT 'owner' CHECK (origin IN ('owner', 'agent'));
