-- The folders the user named for a released shell to write in, beyond the folders of the home
-- folder, the temporary folders and the removable media: a JSON array of absolute paths, as
-- they really lie. They go with the right to run commands and are forgotten when it is taken.
ALTER TABLE app_access ADD COLUMN write_folders_json TEXT NOT NULL DEFAULT '[]';
