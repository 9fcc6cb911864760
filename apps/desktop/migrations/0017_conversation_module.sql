-- A conversation keeps the module it was started from across turns.
ALTER TABLE conversations ADD COLUMN module TEXT NOT NULL DEFAULT 'chat';
