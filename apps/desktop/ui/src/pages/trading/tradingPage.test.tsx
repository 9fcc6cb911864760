import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useChatStore } from "../../client/chat/chatStore";
import { useSessionStore } from "../../client/sessionStore";
import type { InvokeName } from "../../client/transport";
import { installFakeTransport } from "../../testing/fakeTransport";
import { resetStores } from "../../testing/resetStores";
import { dialTexts, glowRadius, longShare } from "./dialGeometry";
import { TradingPage } from "./TradingPage";
import type { InstrumentAnalysis } from "./tradingTypes";

afterEach(() => {
  resetStores();
  vi.useRealTimers();
});

type Answers = Partial<Record<InvokeName, (args: Record<string, unknown>) => unknown>>;

const estimated: InstrumentAnalysis = {
  instrument: "EURUSD",
  timeframe: "15m",
  momentum: "bullish",
  longPressurePct: 60,
  shortPressurePct: 20,
  confidencePct: 71.4,
  candleCount: 50,
  mode: "estimated",
  orderflowStatus: "estimated_by_choice",
  orderflowDetail: null,
  orderflow: null,
  dataSourceLabel: "Estimated from price movement",
};

const quiet: Answers = {
  list_tradingview_streams: () => [],
  get_footprint_snapshot: () => ({ bar: null, effectiveDataQuality: "unavailable", imbalanceBuyCount: 0, imbalanceSellCount: 0 }),
  get_multi_timeframe_bias: () => null,
  get_news_settings: () => ({ providerId: null, hasApiKey: false }),
  list_upcoming_news_events: () => {
    throw "Kein Anbieter";
  },
};
const signedIn: Answers = {
  get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: true, email: "kim@example.test" }),
};

function renderPage(answers: Answers) {
  const bridge = installFakeTransport({ ...quiet, ...answers });
  render(
    <MemoryRouter>
      <TradingPage />
    </MemoryRouter>,
  );
  return (name: string) => bridge.invoke.mock.calls.filter(([called]) => called === name).map(([, args]) => args);
}

const analysisCard = () => screen.getByRole("heading", { name: "Analyse" }).closest("section") as HTMLElement;

describe("the trading page", () => {
  it("imports the file for the typed instrument, then shows the analysis, the dial and the insight", async () => {
    const calls = renderPage({
      "plugin:dialog|open": () => "/home/kim/eurusd.csv",
      import_market_data_csv: () => ({ candlesImported: 80 }),
      analyze_instrument: () => estimated,
    });
    fireEvent.change(screen.getByPlaceholderText("EURUSD"), { target: { value: "eurusd" } });
    fireEvent.click(screen.getByRole("button", { name: "Kursdaten (CSV) importieren" }));
    expect(await screen.findByText("80 Kerzen importiert.")).toBeTruthy();
    expect(calls("import_market_data_csv")).toEqual([{ instrument: "EURUSD", timeframe: "15m", sourcePath: "/home/kim/eurusd.csv" }]);
    expect(calls("plugin:dialog|open")[0]).toMatchObject({ options: { filters: [{ name: "Kursdaten", extensions: ["csv"] }] } });

    fireEvent.click(screen.getByRole("button", { name: "Analysieren" }));
    const result = await screen.findByTestId("trading-result");
    expect(within(result).getByText("Bullisch")).toBeTruthy();
    expect(within(result).getByText("Confidence: 71% · basiert auf 50 Kerzen")).toBeTruthy();
    expect(within(result).getByText("ESTIMATED PRESSURE — kein realer Orderflow")).toBeTruthy();
    const dial = screen.getByTestId("pressure-dial");
    expect(within(dial).getByText("Kaufdruck")).toBeTruthy();
    expect(within(dial).getByText("75 / 25")).toBeTruthy();
    expect(within(dial).getByText("71% Konfidenz")).toBeTruthy();
    expect(screen.getAllByText("Geschätzte Kaufdominanz (60% Long) bei 71% Konfidenz — Schätzung, kein realer Orderflow.").length).toBeGreaterThan(0);
    expect(calls("analyze_instrument")).toEqual([{ instrument: "EURUSD", timeframe: "15m" }]);
  });

  it("signed out in the shipped build, asks for the sign-in instead of choosing a file", async () => {
    useSessionStore.setState({ runtimeMode: "production_cloud" });
    const calls = renderPage({
      get_cloud_session_status: () => ({ cloudEnabled: true, authenticated: false, email: null }),
      "plugin:dialog|open": () => "/home/kim/eurusd.csv",
    });
    await waitFor(() => expect(calls("get_cloud_session_status")).toHaveLength(1));
    fireEvent.click(screen.getByRole("button", { name: "Kursdaten (CSV) importieren" }));
    const alert = await within(analysisCard()).findByRole("alert");
    expect(alert.textContent).toContain("Bitte melde dich an, um Kursdaten zu importieren: Kursdaten liegen in deinem Cloud-Konto.");
    expect(within(alert).getByRole("button", { name: "Anmelden" })).toBeTruthy();
    expect(calls("plugin:dialog|open")).toEqual([]);
  });

  it("asks the cloud twins when signed in and shows real order flow with its numbers", async () => {
    const calls = renderPage({
      ...signedIn,
      "plugin:dialog|open": () => "/tmp/es.csv",
      import_market_data_csv_cloud: () => ({ candlesImported: 120 }),
      analyze_instrument_cloud: () => ({
        ...estimated,
        momentum: "bearish",
        mode: "real",
        orderflowStatus: "real",
        orderflow: { buyVolume: 10, sellVolume: 30, delta: -20, asOf: "2026-12-19T10:00:00Z" },
        dataSourceLabel: "Real order flow — databento",
      }),
    });
    expect(await screen.findByText("Cloud-Modus aktiv")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Kursdaten (CSV) importieren" }));
    expect(await screen.findByText("120 Kerzen importiert.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Analysieren" }));
    const result = await screen.findByTestId("trading-result");
    expect(within(result).getByText("Bärisch")).toBeTruthy();
    expect(within(result).getByText("REAL ORDER FLOW — klassifiziertes Volumen")).toBeTruthy();
    expect(within(result).getByText("-20")).toBeTruthy();
    expect(within(result).getByText("Data Source: Real order flow — databento")).toBeTruthy();
    expect(calls("import_market_data_csv")).toEqual([]);
    expect(calls("analyze_instrument")).toEqual([]);
  });

  it("names why an estimate stands in for real order flow, and shows a failed analysis", async () => {
    let answer: () => unknown = () => ({ ...estimated, momentum: "neutral", orderflowStatus: "unsupported_instrument", orderflowDetail: "EUR/USD" });
    renderPage({ analyze_instrument: () => answer() });
    fireEvent.click(screen.getByRole("button", { name: "Analysieren" }));
    expect(
      await screen.findByText(
        "Für dieses Instrument gibt es keinen realen Orderflow (Spot-FX hat kein zentrales Orderbuch) — es werden geschätzte Werte gezeigt. (EUR/USD)",
      ),
    ).toBeTruthy();
    answer = () => {
      throw "Keine Kursdaten für dieses Instrument/Zeitfenster vorhanden. Bitte zuerst importieren.";
    };
    fireEvent.click(screen.getByRole("button", { name: "Analysieren" }));
    expect(await within(analysisCard()).findByRole("alert")).toBeTruthy();
    expect(screen.queryByTestId("trading-result")).toBeNull();
  });

  it("reloads the order flow at once for a new timeframe and marks a live stream", async () => {
    const calls = renderPage({
      list_tradingview_streams: () => [{ symbol: "EURUSD", timeframe: "5m", status: "live", lastEventAt: null }],
      get_footprint_snapshot: () => ({
        bar: { footprintSource: "estimated_intrabar", buyVolume: 120, sellVolume: 80, delta: 40, deltaPercent: 20, buyPercent: 60, sellPercent: 40, poc: 1.08, val: null, vah: null },
        effectiveDataQuality: "partial",
        imbalanceBuyCount: 2,
        imbalanceSellCount: 1,
      }),
      get_multi_timeframe_bias: () => ({ bias: "divergent", short_term_long_pct: 70.4, structural_long_pct: 35.6 }),
    });
    expect(await screen.findByText("TradingView Footprint — ESTIMATED")).toBeTruthy();
    expect(screen.getByText("Divergent — kurzfr. 70% vs. struktur. 36%")).toBeTruthy();
    expect(screen.getByText("1.08000")).toBeTruthy();
    expect(screen.queryByText("TRADINGVIEW • LIVE")).toBeNull();
    fireEvent.change(screen.getByRole("combobox"), { target: { value: "5m" } });
    await waitFor(() => expect(calls("get_footprint_snapshot").at(-1)).toEqual({ symbol: "EURUSD", timeframe: "5m" }));
    expect(await screen.findByText("TRADINGVIEW • LIVE")).toBeTruthy();
  });

  it("sorts the calendar into regions and counts what has none", async () => {
    vi.useFakeTimers({ toFake: ["Date"], now: new Date(2026, 11, 19, 9) });
    const calls = renderPage({
      get_news_settings: () => ({ providerId: "finnhub", hasApiKey: true }),
      list_upcoming_news_events: () => [
        { id: "1", occurredAt: new Date(2026, 11, 19, 14, 30).toISOString(), country: "UK", impact: "high", headline: "BoE Zinsentscheid" },
        { id: "2", occurredAt: new Date(2026, 11, 19, 8).toISOString(), country: "XX", impact: "low", headline: "Irgendwas" },
      ],
    });
    const europe = await screen.findByRole("region", { name: "Europa" });
    expect(await within(europe).findByText("BoE Zinsentscheid")).toBeTruthy();
    expect(within(europe).getByText("1 Termin · 1 hoch")).toBeTruthy();
    expect(within(screen.getByRole("region", { name: "Asia" })).getByText("Keine relevanten Termine")).toBeTruthy();
    expect(screen.getByText("1 Termin ohne Regionszuordnung (XX)")).toBeTruthy();
    expect(screen.getByText("Quelle: finnhub")).toBeTruthy();
    expect(calls("list_upcoming_news_events")[0]).toEqual({ from: "2026-12-19", to: "2026-12-20" });
  });

  it("asks for a provider when no calendar is connected", async () => {
    renderPage({});
    expect(await screen.findByText(/Noch kein Wirtschaftskalender verbunden/)).toBeTruthy();
    expect(screen.queryByText("Wirtschaftskalender konnte nicht geladen werden.")).toBeNull();
  });
});

describe("the talk button", () => {
  it("starts a new conversation unless the open one is a trading one", async () => {
    vi.spyOn(window, "innerWidth", "get").mockReturnValue(1400);
    for (const [module, kept] of [
      ["chat", null],
      ["trading", 3],
    ] as const) {
      useChatStore.setState({ conversations: [{ id: 3, title: "t", updatedAt: "2026-12-19T09:00:00Z", module }], activeConversationId: 3 });
      installFakeTransport(quiet);
      const view = render(
        <MemoryRouter initialEntries={["/trading"]}>
          <Routes>
            <Route path="/trading" element={<TradingPage />} />
            <Route path="/chat" element={<p>Chat-Seite</p>} />
          </Routes>
        </MemoryRouter>,
      );
      fireEvent.click(await screen.findByRole("button", { name: "Zum Trading-Assistenten" }));
      await screen.findByText("Chat-Seite");
      expect(useChatStore.getState().activeConversationId).toBe(kept);
      view.unmount();
    }
    vi.restoreAllMocks();
  });
});

describe("the pressure dial", () => {
  it("splits by the long share and shrinks the glow without confidence", () => {
    expect(longShare(60, 20)).toBe(0.75);
    expect(longShare(0, 0)).toBe(0);
    expect(glowRadius(100, null)).toBeCloseTo(16);
    expect(glowRadius(100, 100)).toBeCloseTo(50);
    expect(dialTexts({ ...estimated, momentum: "bearish", confidencePct: null })).toEqual({ title: "Verkaufsdruck", shares: "75 / 25", confidence: "ohne Konfidenzangabe" });
    expect(dialTexts(null).title).toBe("Noch nichts gemessen — Kursdaten importieren und analysieren.");
  });
});
