-- A statement import to the hosted backend whose later pages are on their way: noted once the
-- backend has made the import and removed when its last page is in, so that an import a kill
-- or a failure cut off is listed as unfinished, not as a statement of fewer bookings.
CREATE TABLE unfinished_cloud_bank_imports (
  scope TEXT NOT NULL,
  import_id TEXT NOT NULL,
  noted_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  PRIMARY KEY (scope, import_id)
);
