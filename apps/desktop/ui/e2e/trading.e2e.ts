import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { shootAtEverySize } from "./pageFit";
import { rendererCpuSeconds } from "./processCpu";
import { ok, startServe, type Served } from "./serve";
import { integrationCard, openIntegrations } from "./settingsPage";

// The trading page against serve mode: candles imported from a CSV file and analysed on the
// development program (the shipped one keeps local business data shut) and, signed in, through
// the cloud twins against the loopback backend; and the market data card of the settings.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const organization = "5e2d1c0b-9a8f-4e7d-8c6b-5a4f3e2d1c0b";
const user = { email: "tom@example.test", password: "tom-trades-1" };
const seed = {
  serve: ["identity", "trading"],
  organizations: [{ id: organization, name: "Tom Trading" }],
  users: [{ ...user, id: "7c6b5a4f-3e2d-4c1b-8a9f-0e1d2c3b4a5f", memberships: [{ organization_id: organization, role: "owner" }] }],
};

// `count` rising 15-minute candles, each closing near its high, the day first as a German user
// writes it.
function risingCandles(count: number): string {
  const rows = [" Datum ,open,HIGH,low,close,volumen"];
  const start = Date.UTC(2024, 5, 15, 8, 0);
  for (let i = 0; i < count; i += 1) {
    const at = new Date(start + i * 15 * 60_000);
    const pad = (n: number) => String(n).padStart(2, "0");
    const stamp = `${pad(at.getUTCDate())}.${pad(at.getUTCMonth() + 1)}.${at.getUTCFullYear()} ${pad(at.getUTCHours())}:${pad(at.getUTCMinutes())}`;
    const open = 1.08 + i * 0.0004;
    rows.push([stamp, open.toFixed(5), (open + 0.0006).toFixed(5), (open - 0.0001).toFixed(5), (open + 0.0005).toFixed(5), String(100 + i)].join(","));
  }
  return `\ufeff${rows.join("\n")}\n`;
}

let chromium: OpenBrowser;

beforeAll(async () => {
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
});
afterAll(async () => {
  await chromium?.close();
});

async function openTrading(served: Served, problems: string[]): Promise<Page> {
  const page = await chromium.newPage(1280, 800);
  page.on("pageerror", (error) => problems.push(error.message));
  await markGreetingsSeen(page);
  await page.goto(served.address);
  await page.evaluate(() => (window.location.hash = "#/trading"));
  await page.locator(".mv-workspace__title", { hasText: "Trading Analytics" }).waitFor();
  return page;
}

// Served to a browser, the file is picked in the browser's own chooser and sent along.
async function importFile(page: Page, path: string): Promise<void> {
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Kursdaten (CSV) importieren" }).click();
  await (await chooser).setFiles(path);
}

// The frame scrolls its main column; the pictures start at the page's top.
const scrollToTop = (page: Page) => page.evaluate(() => document.querySelector(".mv-main")?.scrollTo(0, 0));

async function analyseAndRead(page: Page): Promise<string> {
  await page.getByRole("button", { name: "Analysieren" }).click();
  const result = page.getByTestId("trading-result");
  await result.waitFor();
  return (await result.textContent()) ?? "";
}

describe("the trading page on the development program", () => {
  let served: Served;
  let page: Page;
  const problems: string[] = [];

  beforeAll(async () => {
    served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-trading-${process.pid}` }, { binary: process.env.MIREVAST_DEVELOPMENT_BINARY });
    await completeIdentity(served);
    page = await openTrading(served, problems);
  });
  afterAll(async () => {
    await served?.stop();
  });

  it("shows what to do before anything is measured", async () => {
    await page.getByText("Noch nichts gemessen — Kursdaten importieren und analysieren.").waitFor();
    await page.getByText("Noch kein Wirtschaftskalender verbunden.", { exact: false }).waitFor();
    await shootAtEverySize(page, `${artifacts}trading-empty`);
  }, 60_000);

  it("imports the candles, analyses them and shows the pressure", async () => {
    const path = join(served.home, "eurusd 15m.csv");
    writeFileSync(path, risingCandles(80));
    await page.getByPlaceholder("EURUSD").fill("eurusd");
    await importFile(page, path);
    await page.getByText("80 Kerzen importiert.").waitFor();
    const text = await analyseAndRead(page);
    expect(text).toMatch(/Bullisch|Bärisch/);
    expect(text).toMatch(/Confidence: \d+% · basiert auf 50 Kerzen/);
    expect(text).toContain("ESTIMATED PRESSURE — kein realer Orderflow");
    expect(await page.getByTestId("pressure-dial").textContent()).toContain("Kaufdruck");
    await scrollToTop(page);
    await shootAtEverySize(page, `${artifacts}trading-analysed`);
    expect(problems).toEqual([]);
  }, 90_000);

  it("keeps a bad file out and says which row is wrong", async () => {
    const path = join(served.home, "kaputt.csv");
    writeFileSync(path, "datum,open,high,low,close\n2024-06-15 08:00,1,2,0.5,1.5\n2024-06-15 08:15,1,2,0.5,1.5\n2024-06-15 08:30,1,2,0.5,x\n");
    await importFile(page, path);
    await page.getByRole("alert").filter({ hasText: "Zeile 4: ungültiger Close-Wert." }).waitFor();
  }, 60_000);

  // Without the frame's orb, what the page draws standing with an analysis: the dial's ticks
  // turning at ten frames a second.
  it("costs little while it stands", async () => {
    await page.evaluate(() => document.querySelector(".mv-workspace__middle")?.remove());
    const from = rendererCpuSeconds();
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const share = Math.round(((rendererCpuSeconds() - from) / 3) * 1000) / 1000;
    console.log(JSON.stringify({ tradingIdleRendererCpuShare: share }));
    expect(share).toBeLessThan(0.2);
  }, 30_000);
});

describe("the market data card", () => {
  let served: Served;

  beforeAll(async () => {
    served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-market-data-${process.pid}` });
    await completeIdentity(served);
  });
  afterAll(async () => {
    await served?.stop();
  });

  it("stores the real provider and its key, and never shows the key again", async () => {
    const page = await openIntegrations(chromium, served);
    const card = integrationCard(page, "Market Data Provider");
    await card.getByText("ESTIMATED", { exact: true }).waitFor();
    await card.getByRole("button", { name: "Real Data Provider" }).click();
    await card.getByRole("combobox").selectOption("databento");
    await card.getByLabel("API-Schlüssel").fill("  db-KEY  ");
    await card.getByRole("button", { name: "Speichern" }).click();
    const field = card.getByLabel(/API-Schlüssel \(bereits hinterlegt/);
    await field.waitFor();
    expect(await field.inputValue()).toBe("");
    expect(await ok(served, "get_market_data_settings")).toEqual({ mode: "real", providerId: "databento", hasApiKey: true, keyringError: null });
    await card.scrollIntoViewIfNeeded();
    await shootAtEverySize(page, `${artifacts}trading-market-data-card`, { within: ".mv-settings" });
  }, 60_000);
});

describe("the trading page of a signed-in user", () => {
  let hosted: HostedBackend;
  let served: Served;
  let page: Page;
  const problems: string[] = [];

  beforeAll(async () => {
    served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-trading-cloud-${process.pid}` });
    hosted = await startHostedBackend(served.home, seed);
    await completeIdentity(served);
    await signInServed(served, hosted, user);
    page = await openTrading(served, problems);
  });
  afterAll(async () => {
    await served?.stop();
    await hosted?.stop();
  });

  it("imports into the cloud account and analyses the newest 50 candles there", async () => {
    await page.getByText("Cloud-Modus aktiv").waitFor();
    await page.getByPlaceholder("EURUSD").fill("ES");
    await page.getByRole("combobox").selectOption("5m");
    const path = join(served.home, "es.csv");
    writeFileSync(path, risingCandles(120));
    await importFile(page, path);
    await page.getByText("120 Kerzen importiert.").waitFor();
    const text = await analyseAndRead(page);
    expect(text).toMatch(/Confidence: \d+% · basiert auf 50 Kerzen/);
    expect(text).toContain("ESTIMATED PRESSURE — kein realer Orderflow");
    await scrollToTop(page);
    await shootAtEverySize(page, `${artifacts}trading-cloud`);
    expect(problems).toEqual([]);
  }, 90_000);
});
