-- The calendar's sources are listed newest first with their sizes. Counted over calendar_events
-- that read every event of the account, 294,000 of them for a few thousand series. Beside the
-- events, their count per source and second of first arrival, kept by triggers whoever writes
-- an event: an import or a refresh writes its rows within a few seconds, so a source holds a
-- few such rows however many events it has, and a source's newest arrival is its newest row.
-- An event's owner, source and arrival are never changed in place (an update in place changes
-- only what the event says), so inserts and deletes are all the counts follow.
CREATE TABLE calendar_source_arrivals (
  organization_id INTEGER NOT NULL,
  scope TEXT NOT NULL,
  source TEXT NOT NULL,
  arrived_at TEXT NOT NULL,
  events INTEGER NOT NULL,
  PRIMARY KEY (organization_id, scope, source, arrived_at)
) WITHOUT ROWID;

INSERT INTO calendar_source_arrivals (organization_id, scope, source, arrived_at, events)
SELECT organization_id, scope, source, imported_at, COUNT(*) FROM calendar_events
GROUP BY organization_id, scope, source, imported_at;

CREATE TRIGGER calendar_events_arrive AFTER INSERT ON calendar_events BEGIN
  INSERT INTO calendar_source_arrivals (organization_id, scope, source, arrived_at, events)
  VALUES (new.organization_id, new.scope, new.source, new.imported_at, 1)
  ON CONFLICT (organization_id, scope, source, arrived_at) DO UPDATE SET events = events + 1;
END;

CREATE TRIGGER calendar_events_leave AFTER DELETE ON calendar_events BEGIN
  UPDATE calendar_source_arrivals SET events = events - 1
  WHERE organization_id = old.organization_id AND scope = old.scope AND source = old.source
    AND arrived_at = old.imported_at;
  DELETE FROM calendar_source_arrivals
  WHERE organization_id = old.organization_id AND scope = old.scope AND source = old.source
    AND arrived_at = old.imported_at AND events <= 0;
END;

-- What the last refresh of a feed read as UTC and which series it left out, by name (JSON arrays
-- of at most ten), so that the feed's card names them after a background refresh too.
ALTER TABLE calendar_subscriptions ADD COLUMN last_unknown_zones TEXT;
ALTER TABLE calendar_subscriptions ADD COLUMN last_skipped_titles TEXT;
