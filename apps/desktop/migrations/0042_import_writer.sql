-- Token of the import attempt now responsible for putting the bytes in place; an attempt may
-- withdraw a row only while it still holds it.
ALTER TABLE sources ADD COLUMN import_writer TEXT;
