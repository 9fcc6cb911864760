-- The document that holds the statement's bytes. No foreign key: deleting the document leaves
-- the import's history behind.
ALTER TABLE bank_imports ADD COLUMN source_id TEXT;
