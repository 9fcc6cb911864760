import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useDomainStore } from "../../../refresh/domainStore";
import { resetStores } from "../../../testing/resetStores";
import { renderSettings } from "../testing/renderSettings";
import type { AlertStream, BridgeStatus, RelayConnection, RelaySettings, TestEventResult } from "./tradingApi";
import { findEnabledButton } from "../../../testing/enabledButton";

afterEach(() => {
  resetStores();
  vi.useRealTimers();
});

const providers = [
  { id: "finnhub", name: "Finnhub", implemented: true },
  { id: "fmp", name: "Financial Modeling Prep", implemented: false },
];
const unconfigured: RelaySettings = { relayBaseUrl: "", integrationId: "", hasAdminKey: false, hasIntegrationSecret: false };
const configured: RelaySettings = { ...unconfigured, relayBaseUrl: "https://relay.example", hasAdminKey: true };
const connection: RelayConnection = {
  relayBaseUrl: "https://relay.example",
  integrationId: "int-1",
  lastEventAt: null,
  lastError: null,
};

// A back end whose bridge state the test changes between calls.
function bridge(start: { settings?: RelaySettings; connection?: RelayConnection | null; status?: BridgeStatus; streams?: AlertStream[] }) {
  const state = { settings: unconfigured, connection: null as RelayConnection | null, status: "not_connected" as BridgeStatus, streams: [] as AlertStream[], ...start };
  return {
    state,
    answers: {
      list_news_providers: () => providers,
      get_news_settings: () => ({ providerId: null, hasApiKey: false }),
      get_tradingview_settings: () => state.settings,
      get_tradingview_connection: () => state.connection,
      get_tradingview_status: () => state.status,
      list_tradingview_streams: () => state.streams,
    },
  };
}

const revisions = () => useDomainStore.getState().revisions;
const card = (title: string) => screen.getByRole("heading", { name: title }).closest(".mv-settings-card") as HTMLElement;

describe("the TradingView bridge card", () => {
  it("saves the relay, connects and shows the webhook address and secret once", async () => {
    const { state, answers } = bridge({});
    const { calls } = renderSettings(
      {
        ...answers,
        save_tradingview_relay_settings: () => {
          state.settings = configured;
          state.status = "setup_required";
          return null;
        },
        connect_tradingview: () => {
          state.connection = connection;
          state.status = "waiting_for_data";
          return { integrationId: "int-1", webhookUrl: "https://relay.example/webhook/int-1", secret: "s-1" };
        },
      },
      { category: "integrations" },
    );
    await screen.findByText("Nicht verbunden");
    const connect = screen.getByRole("button", { name: "Verbinden" }) as HTMLButtonElement;
    expect(connect.disabled).toBe(true);
    screen.getByText("Relay-URL und Admin-Key werden benötigt, bevor „Verbinden\" funktioniert.");

    fireEvent.change(screen.getByLabelText("Relay-Basis-URL (dein eigenes gehostetes tradingview-relay)"), {
      target: { value: "  https://relay.example/ " },
    });
    fireEvent.change(screen.getByLabelText("Relay-Admin-Key"), { target: { value: "  k1 " } });
    fireEvent.click(screen.getByRole("button", { name: "Relay-Zugangsdaten speichern" }));
    await screen.findByText("Relay konfiguriert — Einrichtung nötig");
    expect(calls("save_tradingview_relay_settings")[0][1]).toEqual({ relayBaseUrl: "https://relay.example/", adminKey: "k1" });
    expect(screen.getByLabelText(/Relay-Admin-Key \(bereits hinterlegt/)).toHaveProperty("value", "");

    const before = revisions();
    fireEvent.click(screen.getByRole("button", { name: "Verbinden" }));
    await screen.findByText("Wartet auf erste Daten");
    const setup = screen.getByRole("region", { name: "Integration angelegt — nächste Schritte in TradingView" });
    within(setup).getByText("https://relay.example/webhook/int-1");
    within(setup).getByText("s-1");
    expect(within(setup).getAllByRole("button", { name: "Kopieren" })).toHaveLength(2);
    screen.getByText("Relay: https://relay.example · Integration: int-1");
    expect(revisions().trading).toBe(before.trading + 1);
    expect(revisions().settings).toBe(before.settings + 1);
  });

  it("copies a value and says so for a moment", async () => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    vi.stubGlobal("navigator", { ...navigator, clipboard: { writeText } });
    const { answers } = bridge({ settings: configured, status: "setup_required" });
    renderSettings({ ...answers, connect_tradingview: () => ({ integrationId: "int-1", webhookUrl: "https://w", secret: "s-1" }) }, { category: "integrations" });
    // The button stays disabled until the card has loaded the relay's settings.
    await screen.findByText("Relay konfiguriert — Einrichtung nötig");
    fireEvent.click(screen.getByRole("button", { name: "Verbinden" }));
    const [webhook] = await screen.findAllByRole("button", { name: "Kopieren" });
    vi.useFakeTimers();
    await act(async () => fireEvent.click(webhook));
    expect(writeText).toHaveBeenCalledWith("https://w");
    expect(webhook.textContent).toBe("Kopiert");
    await act(async () => vi.advanceTimersByTime(1500));
    expect(webhook.textContent).toBe("Kopieren");
    vi.unstubAllGlobals();
  });

  it("adds upper-case streams and reads a test's outcome", async () => {
    const { state, answers } = bridge({ settings: configured, connection, status: "waiting_for_data" });
    const results: TestEventResult[] = [
      { received: true, symbol: "EURUSD", timeframe: "15m", barTimestamp: "x", latencyMs: 1499, dataSource: "TradingView Native Footprint", longPressurePct: 62.6 },
      { received: true, symbol: "EURUSD", timeframe: "15m", barTimestamp: "x", latencyMs: null, dataSource: "S", longPressurePct: null },
      { received: false, symbol: "EURUSD", timeframe: "15m", barTimestamp: null, latencyMs: null, dataSource: "", longPressurePct: null },
    ];
    const { calls } = renderSettings(
      {
        ...answers,
        add_tradingview_stream: ({ symbol, timeframe }) => {
          const stream = { symbol: String(symbol), timeframe: String(timeframe), status: "waiting_for_data" as const, lastEventAt: null };
          state.streams = [stream];
          return stream;
        },
        verify_tradingview_test_event: () => {
          state.streams = [{ ...state.streams[0], status: "live" }];
          return results.shift();
        },
      },
      { category: "integrations" },
    );
    await screen.findByText("Noch keine Symbol/Zeitrahmen-Kombination hinterlegt.");
    const symbol = screen.getByLabelText("Symbol (wie in TradingView, z. B. EURUSD)");
    fireEvent.change(symbol, { target: { value: "   " } });
    fireEvent.click(screen.getByRole("button", { name: "Alert-Stream hinzufügen" }));
    expect(calls("add_tradingview_stream")).toHaveLength(0);
    fireEvent.change(symbol, { target: { value: " eurusd " } });
    fireEvent.change(screen.getByLabelText("Zeitrahmen"), { target: { value: "15m" } });
    fireEvent.click(screen.getByRole("button", { name: "Alert-Stream hinzufügen" }));
    await screen.findByText("EURUSD · 15m");
    expect(calls("add_tradingview_stream")[0][1]).toEqual({ symbol: "EURUSD", timeframe: "15m" });
    screen.getByText("Wartet");

    const test = async () => fireEvent.click(await findEnabledButton("Test-Event senden/prüfen"));
    await test();
    await screen.findByText("Empfangen — Kerze x, Latenz 1s, Quelle TradingView Native Footprint — Long-Pressure 63%");
    expect(screen.getAllByText("LIVE").length).toBeGreaterThan(0);
    await test();
    await screen.findByText("Empfangen — Kerze x, Latenz unbekannt, Quelle S");
    await test();
    await screen.findByText(/^Kein neues Event angekommen\./);
  });

  it("shows a failed action as a badge and a failed load as the default state", async () => {
    renderSettings(
      {
        list_news_providers: () => providers,
        get_news_settings: () => ({ providerId: null, hasApiKey: false }),
        get_tradingview_settings: () => configured,
        get_tradingview_connection: () => Promise.reject({ message: "Datenbankfehler" }),
        get_tradingview_status: () => Promise.reject({ message: "Datenbankfehler" }),
        list_tradingview_streams: () => Promise.reject({ message: "Datenbankfehler" }),
        connect_tradingview: () =>
          Promise.reject({ message: "Relay unter dieser URL nicht erreichbar. Prüfe die URL und ob der Dienst läuft." }),
      },
      { category: "integrations" },
    );
    await screen.findByText("Nicht verbunden");
    await waitFor(() => expect((screen.getByRole("button", { name: "Verbinden" }) as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(screen.getByRole("button", { name: "Verbinden" }));
    await screen.findByText("Relay unter dieser URL nicht erreichbar. Prüfe die URL und ob der Dienst läuft.");
    expect(screen.queryByRole("region", { name: "Integration angelegt — nächste Schritte in TradingView" })).toBeNull();
  });

  it("forgets the setup and the test results on disconnecting", async () => {
    const { state, answers } = bridge({ settings: configured, connection, status: "live", streams: [{ symbol: "ES", timeframe: "5m", status: "live", lastEventAt: null }] });
    renderSettings(
      {
        ...answers,
        rotate_tradingview_secret: () => ({ integrationId: "int-1", webhookUrl: "https://w", secret: "s-2" }),
        verify_tradingview_test_event: () => ({ received: false, symbol: "ES", timeframe: "5m", barTimestamp: null, latencyMs: null, dataSource: "", longPressurePct: null }),
        disconnect_tradingview: () => {
          state.connection = null;
          state.status = "setup_required";
          state.streams = [];
          return null;
        },
      },
      { category: "integrations" },
    );
    fireEvent.click(await findEnabledButton("Secret rotieren"));
    await screen.findByText("s-2");
    fireEvent.click(screen.getByRole("button", { name: "Test-Event senden/prüfen" }));
    await screen.findByText(/^Kein neues Event angekommen\./);
    fireEvent.click(screen.getByRole("button", { name: "Trennen" }));
    await screen.findByText("Relay konfiguriert — Einrichtung nötig");
    expect(screen.queryByText("s-2")).toBeNull();
    expect(screen.queryByText(/^Kein neues Event angekommen\./)).toBeNull();
  });
});

describe("the news card", () => {
  it("offers only connected providers, saves the trimmed key and disconnects", async () => {
    let settings = { providerId: null as string | null, hasApiKey: false };
    const { calls } = renderSettings(
      {
        ...bridge({}).answers,
        get_news_settings: () => settings,
        save_news_provider: ({ providerId }) => {
          settings = { providerId: String(providerId), hasApiKey: true };
          return null;
        },
        disconnect_news_provider: () => {
          settings = { providerId: null, hasApiKey: false };
          return null;
        },
      },
      { category: "integrations" },
    );
    const news = () => card("Wirtschaftskalender / News");
    const provider = (await screen.findByLabelText("Anbieter")) as HTMLSelectElement;
    await waitFor(() => expect(within(news()).getByRole("option", { name: "Finnhub" })).toBeTruthy());
    expect((within(news()).getByRole("option", { name: "Financial Modeling Prep" }) as HTMLOptionElement).disabled).toBe(true);
    expect((within(news()).getByRole("button", { name: "Speichern" }) as HTMLButtonElement).disabled).toBe(true);

    fireEvent.change(provider, { target: { value: "finnhub" } });
    fireEvent.change(within(news()).getByLabelText("API-Schlüssel"), { target: { value: "  fh-key " } });
    fireEvent.click(within(news()).getByRole("button", { name: "Speichern" }));
    await within(news()).findByText("Verbunden");
    expect(calls("save_news_provider")[0][1]).toEqual({ providerId: "finnhub", apiKey: "fh-key" });
    expect(within(news()).getByLabelText(/API-Schlüssel \(bereits hinterlegt/)).toHaveProperty("value", "");

    fireEvent.click(within(news()).getByRole("button", { name: "Trennen" }));
    await waitFor(() => expect(within(news()).queryByText("Verbunden")).toBeNull());
    expect(provider.value).toBe("");
  });
});
