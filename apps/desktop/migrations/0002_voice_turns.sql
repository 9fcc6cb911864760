ALTER TABLE messages ADD COLUMN input_mode TEXT NOT NULL DEFAULT 'text';

-- Timestamps of each voice turn, so latency can be measured; no audio is ever stored. A turn
-- that produced no message still gets its row.
CREATE TABLE voice_turns (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  conversation_id INTEGER NOT NULL REFERENCES conversations (id) ON DELETE CASCADE,
  message_id INTEGER REFERENCES messages (id) ON DELETE SET NULL,
  state TEXT NOT NULL,
  wake_detected_at TEXT,
  speech_started_at TEXT,
  speech_ended_at TEXT,
  transcription_finished_at TEXT,
  first_token_at TEXT,
  first_audio_at TEXT,
  finished_at TEXT,
  interrupted_at TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX idx_voice_turns_conversation_id ON voice_turns (conversation_id);
