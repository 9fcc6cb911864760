-- Rows are written only after an event was pulled from the relay and stored; the relay's keys
-- never enter the database.
CREATE TABLE tradingview_connections (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id INTEGER NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  relay_base_url TEXT NOT NULL,
  integration_id TEXT NOT NULL,
  -- 'connected' only after a real event made the round trip.
  status TEXT NOT NULL DEFAULT 'not_connected',
  last_error TEXT,
  last_event_at TEXT,
  last_poll_at TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  updated_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (organization_id)
);

CREATE TABLE tradingview_streams (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  connection_id INTEGER NOT NULL REFERENCES tradingview_connections (id) ON DELETE CASCADE,
  symbol TEXT NOT NULL,
  timeframe TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'waiting_for_data',
  last_event_at TEXT,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (connection_id, symbol, timeframe)
);

-- Every pulled event, parsed or not; the raw payload keeps a malformed one inspectable.
CREATE TABLE tradingview_events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  connection_id INTEGER NOT NULL REFERENCES tradingview_connections (id) ON DELETE CASCADE,
  relay_event_id TEXT NOT NULL,
  relay_seq_id INTEGER NOT NULL,
  symbol TEXT NOT NULL,
  timeframe TEXT NOT NULL,
  fired_at TEXT NOT NULL,
  received_at TEXT NOT NULL DEFAULT (datetime('now')),
  raw_payload TEXT NOT NULL,
  parse_status TEXT NOT NULL DEFAULT 'pending',
  parse_error TEXT,
  UNIQUE (connection_id, relay_event_id)
);

CREATE INDEX idx_tradingview_events_connection ON tradingview_events (connection_id, relay_seq_id);

-- A value the chart script could not compute is NULL, never 0; data_quality says so.
CREATE TABLE footprint_bars (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  connection_id INTEGER NOT NULL REFERENCES tradingview_connections (id) ON DELETE CASCADE,
  event_id INTEGER REFERENCES tradingview_events (id) ON DELETE SET NULL,
  symbol TEXT NOT NULL,
  ticker_id TEXT,
  timeframe TEXT NOT NULL,
  provider TEXT NOT NULL DEFAULT 'tradingview',
  bar_timestamp TEXT NOT NULL,
  open REAL,
  high REAL,
  low REAL,
  close REAL,
  volume REAL,
  buy_volume REAL,
  sell_volume REAL,
  total_volume REAL,
  delta REAL,
  delta_percent REAL,
  buy_percent REAL,
  sell_percent REAL,
  poc REAL,
  vah REAL,
  val REAL,
  long_pressure_score REAL,
  short_pressure_score REAL,
  data_quality TEXT NOT NULL,
  received_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (connection_id, symbol, timeframe, bar_timestamp)
);

CREATE INDEX idx_footprint_bars_lookup ON footprint_bars (symbol, timeframe, bar_timestamp);

CREATE TABLE footprint_imbalances (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  footprint_bar_id INTEGER NOT NULL REFERENCES footprint_bars (id) ON DELETE CASCADE,
  side TEXT NOT NULL CHECK (side IN ('buy', 'sell')),
  price_level REAL NOT NULL,
  strength REAL,
  rank INTEGER
);

CREATE INDEX idx_footprint_imbalances_bar ON footprint_imbalances (footprint_bar_id);
