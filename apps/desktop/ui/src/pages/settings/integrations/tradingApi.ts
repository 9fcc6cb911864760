import { invoke } from "../../../client/transport";
import { useDomainQuery } from "../../../refresh/useDomainQuery";

// The commands of the trading cards: the news provider, the market data provider and the
// TradingView bridge. Keys and
// secrets only ever go to the back end; what comes back are flags, except the secret of a new
// integration, answered once by connecting or rotating.

// `keyringError`: why the keyring could not be read, which leaves unknown whether a key is stored.
export interface NewsSettings {
  providerId: string | null;
  hasApiKey: boolean;
  keyringError?: string | null;
}

export interface NewsProvider {
  id: string;
  name: string;
  implemented: boolean;
}

export type MarketDataMode = "estimated" | "real";

export interface MarketDataSettings {
  mode: MarketDataMode;
  providerId: string | null;
  hasApiKey: boolean;
  keyringError?: string | null;
}

export interface OrderflowProvider {
  id: string;
  name: string;
  coverage: string;
}

export interface RelaySettings {
  relayBaseUrl: string;
  integrationId: string;
  hasAdminKey: boolean;
  hasIntegrationSecret: boolean;
  keyringError?: string | null;
}

export interface RelayConnection {
  relayBaseUrl: string;
  integrationId: string;
  lastEventAt: string | null;
  lastError: string | null;
}

export const bridgeStatuses = [
  "not_connected",
  "setup_required",
  "waiting_for_data",
  "connected",
  "live",
  "stale",
  "error",
] as const;
export type BridgeStatus = (typeof bridgeStatuses)[number];

// What TradingView needs of a new integration; shown once.
export interface SetupInfo {
  integrationId: string;
  webhookUrl: string;
  secret: string;
}

export const timeframes = ["5m", "15m", "30m", "1h"] as const;
export type Timeframe = (typeof timeframes)[number];

export interface AlertStream {
  symbol: string;
  timeframe: string;
  status: "waiting_for_data" | "live" | "stale";
  lastEventAt: string | null;
}

export interface TestEventResult {
  received: boolean;
  symbol: string;
  timeframe: string;
  barTimestamp: string | null;
  latencyMs: number | null;
  dataSource: string;
  longPressurePct: number | null;
}

export const tradingApi = {
  listNewsProviders: () => invoke<NewsProvider[]>("list_news_providers"),
  getNewsSettings: () => invoke<NewsSettings>("get_news_settings"),
  saveNewsProvider: (providerId: string, apiKey: string) =>
    invoke<null>("save_news_provider", { providerId, apiKey }),
  disconnectNewsProvider: () => invoke<null>("disconnect_news_provider"),

  listOrderflowProviders: () => invoke<OrderflowProvider[]>("list_orderflow_providers"),
  getMarketDataSettings: () => invoke<MarketDataSettings>("get_market_data_settings"),
  saveMarketDataSettings: (mode: MarketDataMode, providerId: string | null, apiKey: string | null) =>
    invoke<null>("save_market_data_settings", { mode, providerId, apiKey }),

  getRelaySettings: () => invoke<RelaySettings>("get_tradingview_settings"),
  saveRelaySettings: (relayBaseUrl: string, adminKey: string | null) =>
    invoke<null>("save_tradingview_relay_settings", { relayBaseUrl, adminKey }),
  getConnection: () => invoke<RelayConnection | null>("get_tradingview_connection"),
  getStatus: () => invoke<BridgeStatus>("get_tradingview_status"),
  connect: () => invoke<SetupInfo>("connect_tradingview"),
  rotateSecret: () => invoke<SetupInfo>("rotate_tradingview_secret"),
  disconnect: () => invoke<null>("disconnect_tradingview"),
  addStream: (symbol: string, timeframe: Timeframe) =>
    invoke<AlertStream>("add_tradingview_stream", { symbol, timeframe }),
  listStreams: () => invoke<AlertStream[]>("list_tradingview_streams"),
  verifyTestEvent: (symbol: string, timeframe: string) =>
    invoke<TestEventResult>("verify_tradingview_test_event", { symbol, timeframe }),
};

// The cards' reads fill their forms: read on mount and after the card's own step, not when
// another card saves.
export const useNewsProviders = () => useDomainQuery([], tradingApi.listNewsProviders, { retry: false });
export const useNewsSettings = () => useDomainQuery([], tradingApi.getNewsSettings, { retry: false });
export const useOrderflowProviders = () => useDomainQuery([], tradingApi.listOrderflowProviders, { retry: false });
export const useMarketDataSettings = () => useDomainQuery([], tradingApi.getMarketDataSettings, { retry: false });
