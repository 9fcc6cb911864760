import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity } from "./greetings";
import { startRelayDouble, type RelayDouble } from "./relayDouble";
import { startServe, type Served } from "./serve";
import { integrationCard, openIntegrations } from "./settingsPage";

// The TradingView bridge card against serve mode and the loopback relay: the relay's address and
// key saved, connecting shows the webhook address and secret once, an alert TradingView would
// post makes the stream and the bridge live.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));

let chromium: OpenBrowser;
let relay: RelayDouble;
let served: Served;
let page: Page;

beforeAll(async () => {
  chromium = await openBrowser();
  relay = await startRelayDouble();
  served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-tradingview-${process.pid}` });
  await completeIdentity(served);
  mkdirSync(artifacts, { recursive: true });
  page = await openIntegrations(chromium, served);
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
  await relay?.stop();
});

const bridgeCard = (): Locator => integrationCard(page, "TradingView Footprint Bridge");

async function shoot(name: string): Promise<void> {
  for (const [width, height] of [
    [1280, 800],
    [1920, 1080],
  ]) {
    await page.setViewportSize({ width, height });
    await page.screenshot({ path: `${artifacts}tradingview-${name}-${width}.png`, fullPage: true });
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}

describe("the TradingView bridge card", () => {
  it("connects to the relay and shows the webhook address and secret once", async () => {
    const card = bridgeCard();
    await card.getByText("Nicht verbunden").waitFor();
    await card.getByLabel("Relay-Basis-URL (dein eigenes gehostetes tradingview-relay)").fill(` ${relay.url}/ `);
    await card.getByLabel("Relay-Admin-Key").fill("k1");
    await card.getByRole("button", { name: "Relay-Zugangsdaten speichern" }).click();
    await card.getByText("Relay konfiguriert — Einrichtung nötig").waitFor();
    await card.getByRole("button", { name: "Verbinden" }).click();
    await card.getByText("Wartet auf erste Daten").waitFor();

    const setup = card.getByRole("region", { name: "Integration angelegt — nächste Schritte in TradingView" });
    await setup.getByText(`${relay.url}/webhook/int-1`).waitFor();
    expect(await setup.getByRole("button", { name: "Kopieren" }).count()).toBe(2);
    expect(await setup.locator("code", { hasText: /^s-[0-9a-f]{32}$/ }).count()).toBe(1);
    await card.getByText(`Relay: ${relay.url} · Integration: int-1`).waitFor();
    await shoot("connected");
  });

  it("goes live once an alert arrived and its test found it", async () => {
    const card = bridgeCard();
    const secret = (await card.locator("code", { hasText: /^s-/ }).textContent()) ?? "";
    await card.getByLabel("Symbol (wie in TradingView, z. B. EURUSD)").fill(" es ");
    await card.getByRole("button", { name: "Alert-Stream hinzufügen" }).click();
    await card.getByText("ES · 5m").waitFor();
    await card.getByText("Wartet", { exact: true }).waitFor();

    // What TradingView posts when the chart's alert fires.
    const posted = await fetch(`${relay.url}/webhook/int-1`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({
        secret,
        symbol: "ES",
        timeframe: "5m",
        timestamp: Date.now(),
        bar: { open: 5000, high: 5010, low: 4990, close: 5005, volume: 1000 },
        footprint: { buy_volume: 600, sell_volume: 400 },
      }),
    });
    expect(posted.status).toBe(200);
    await card.getByRole("button", { name: "Test-Event senden/prüfen" }).click();
    await card.getByText(/^Empfangen — Kerze .*, Latenz \d+s, Quelle TradingView Footprint — ESTIMATED \(Intrabar-Näherung\) — Long-Pressure 68%$/).waitFor();
    await card.locator(".mv-settings-card__head").getByText("LIVE").waitFor();
    await card.locator(".mv-trading-stream").getByText("LIVE").waitFor();
    await shoot("live");
  });
});
