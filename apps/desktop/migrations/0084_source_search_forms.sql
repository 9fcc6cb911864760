-- The word forms of the search index's tokens, so that a search for a word also finds its
-- inflected forms and the compounds that begin or end with it: each token once, with its German
-- stem and that stem's characters reversed (an ordered range of them is every stem that ends
-- alike). The program stems the tokens when it counts them (source_search_words); a token of an
-- older index is listed here without a stem, and the start-up stems it.
CREATE TABLE source_search_forms (
  token TEXT PRIMARY KEY,
  stem TEXT,
  stem_backward TEXT
) WITHOUT ROWID;

CREATE INDEX source_search_forms_stem ON source_search_forms (stem);
CREATE INDEX source_search_forms_backward ON source_search_forms (stem_backward);

INSERT INTO source_search_forms (token)
SELECT DISTINCT token FROM source_search_words WHERE token <> '';
