-- Set only for text recognised from an image; NULL means the document's own extractor.
ALTER TABLE source_passages ADD COLUMN extractor TEXT;
