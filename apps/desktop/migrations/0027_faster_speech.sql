-- Only the old default moves; a speed the user chose stays.
UPDATE settings SET value = '1.45' WHERE key = 'tts_speed' AND value = '1.28';
