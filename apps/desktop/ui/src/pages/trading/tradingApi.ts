import { invoke } from "../../client/transport";
import type { AlertStream, EconomicEvent, FootprintSnapshot, InstrumentAnalysis, TimeframeBias } from "./tradingTypes";

// The page's commands with their cloud twins; `cloud` is the twin rule's answer for the session.
export const tradingApi = {
  // `source`: the picked file's path, or in a browser the file itself (pickedFileArguments).
  importCsv: (cloud: boolean, instrument: string, timeframe: string, source: Record<string, unknown>) =>
    invoke<{ candlesImported: number }>(cloud ? "import_market_data_csv_cloud" : "import_market_data_csv", { instrument, timeframe, ...source }),
  analyze: (cloud: boolean, instrument: string, timeframe: string) =>
    invoke<InstrumentAnalysis>(cloud ? "analyze_instrument_cloud" : "analyze_instrument", { instrument, timeframe }),
  streams: () => invoke<AlertStream[]>("list_tradingview_streams"),
  footprint: (symbol: string, timeframe: string) => invoke<FootprintSnapshot>("get_footprint_snapshot", { symbol, timeframe }),
  bias: (symbol: string) => invoke<TimeframeBias | null>("get_multi_timeframe_bias", { symbol }),
  newsSettings: () => invoke<{ providerId: string | null }>("get_news_settings"),
  events: (from: string, to: string) => invoke<EconomicEvent[]>("list_upcoming_news_events", { from, to }),
};
