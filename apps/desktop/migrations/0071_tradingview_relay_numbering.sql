-- A relay numbers its events per integration, and a reconnect may start again from 1: an event
-- records the integration it was pulled under, so that the next pull asks after the highest
-- number of the current integration, and the connection keeps the highest number acknowledged
-- under it (an element that was acknowledged but never stored counts too). Events stored before
-- belong to the integration their connection names now.
ALTER TABLE tradingview_events ADD COLUMN integration_id TEXT;
UPDATE tradingview_events SET integration_id = (
  SELECT c.integration_id FROM tradingview_connections c WHERE c.id = tradingview_events.connection_id
);
CREATE INDEX idx_tradingview_events_integration
  ON tradingview_events (connection_id, integration_id, relay_seq_id);
ALTER TABLE tradingview_connections ADD COLUMN acked_seq_id INTEGER;
