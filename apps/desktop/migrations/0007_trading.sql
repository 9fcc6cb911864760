-- Instrument prices are REAL: they are not money and need more than two decimals.
CREATE TABLE market_data (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  instrument TEXT NOT NULL,
  timeframe TEXT NOT NULL CHECK (timeframe IN ('5m', '15m', '30m', '1h')),
  occurred_at TEXT NOT NULL,
  open REAL NOT NULL,
  high REAL NOT NULL,
  low REAL NOT NULL,
  close REAL NOT NULL,
  volume REAL,
  source TEXT NOT NULL DEFAULT 'csv_import',
  UNIQUE (instrument, timeframe, occurred_at)
);

CREATE INDEX idx_market_data_lookup ON market_data (instrument, timeframe, occurred_at);

CREATE TABLE market_requests (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  instrument TEXT NOT NULL,
  timeframe TEXT NOT NULL,
  requested_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE trading_analyses (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  market_request_id INTEGER NOT NULL REFERENCES market_requests (id) ON DELETE CASCADE,
  long_pressure_pct REAL NOT NULL,
  short_pressure_pct REAL NOT NULL,
  momentum TEXT NOT NULL CHECK (momentum IN ('bullish', 'bearish', 'neutral')),
  confidence_pct REAL NOT NULL,
  -- 'estimated' for as long as no real order-flow feed is used.
  mode TEXT NOT NULL DEFAULT 'estimated' CHECK (mode IN ('estimated', 'real')),
  data_source_label TEXT NOT NULL DEFAULT 'Estimated from market movement',
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE trading_images (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  image_path TEXT NOT NULL,
  instrument TEXT,
  timeframe TEXT,
  analysis_text TEXT,
  user_notes TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE news_events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  country TEXT NOT NULL,
  occurs_at TEXT NOT NULL,
  impact TEXT NOT NULL CHECK (impact IN ('low', 'medium', 'high')),
  title TEXT NOT NULL,
  forecast TEXT,
  previous TEXT,
  actual TEXT,
  currencies_affected TEXT,
  source TEXT NOT NULL,
  cached_at TEXT NOT NULL DEFAULT (datetime('now'))
);
