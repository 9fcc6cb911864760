-- Answers are spoken by default. Runs once per database, so a user who turns it off later
-- keeps it off.
INSERT INTO settings (key, value) VALUES ('tts_auto_speak', 'true')
ON CONFLICT (key) DO UPDATE SET value = 'true' WHERE value = 'false';
