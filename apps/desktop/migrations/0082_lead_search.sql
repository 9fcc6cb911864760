-- The searched columns of every lead in a full-text index of their trigrams, so that a search
-- looks up the leads that can hold its text instead of comparing every lead of the account.
-- The trigrams are folded to lower case, as LIKE folds A to Z and beyond, so the index finds a
-- superset of what LIKE matches and LIKE on the row decides. Triggers keep it, whoever writes
-- the row.
CREATE VIRTUAL TABLE lead_search USING fts5 (
  display_name,
  platform_user_id,
  platform,
  status,
  tokenize = 'trigram'
);

CREATE TRIGGER leads_search_ai AFTER INSERT ON leads BEGIN
  INSERT INTO lead_search (rowid, display_name, platform_user_id, platform, status)
  VALUES (new.id, new.display_name, new.platform_user_id, new.platform, new.status);
END;

CREATE TRIGGER leads_search_ad AFTER DELETE ON leads BEGIN
  DELETE FROM lead_search WHERE rowid = old.id;
END;

CREATE TRIGGER leads_search_au AFTER UPDATE OF display_name, platform_user_id, platform, status ON leads BEGIN
  DELETE FROM lead_search WHERE rowid = old.id;
  INSERT INTO lead_search (rowid, display_name, platform_user_id, platform, status)
  VALUES (new.id, new.display_name, new.platform_user_id, new.platform, new.status);
END;

INSERT INTO lead_search (rowid, display_name, platform_user_id, platform, status)
SELECT id, display_name, platform_user_id, platform, status FROM leads;
