import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { rendererCpuSeconds } from "./processCpu";
import { ok, startServe, type Served } from "./serve";
import { fitsTheWidth, probe, shootAtEverySize } from "./pageFit";

// The home page and the mentor of a signed-out owner with one goal: the greeting, the first
// steps, the level readout at level 1 (no income yet), the 3D engine outside the main module,
// the page at rest drawing next to nothing, the module panes' texts whole from the window's
// smallest size up; and the mentor's card in the settings.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));

let chromium: OpenBrowser;
let served: Served;
let page: Page;
const problems: string[] = [];
const scripts: string[] = [];

// The window's smallest size, its first size, and the two every page is looked at in.
const paneSizes = [
  [900, 600],
  [1200, 800],
  [1280, 800],
  [1920, 1080],
] as const;

// The panes' parts that do not show whole; the window test asks the same.
const paneProbe = probe("paneTextsCut.js");
const paneTextsCut = () => paneProbe(page);

const today = () => {
  const now = new Date();
  const pad = (n: number) => String(n).padStart(2, "0");
  return { start: `${now.getFullYear()}-${pad(now.getMonth() + 1)}-01`, day: `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}` };
};

beforeAll(async () => {
  served = await startServe();
  await completeIdentity(served);
  const { start, day } = today();
  const goal = (await ok(served, "create_business_goal", {
    title: "Umsatz",
    goalType: "monthly_revenue",
    targetValueCents: 1000000,
    currency: "EUR",
    periodStart: start,
    periodEnd: day,
  })) as { id: number };
  await ok(served, "record_business_goal_progress", { id: goal.id, currentValueCents: 250000 });
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
  page = await chromium.newPage(1280, 800);
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("response", (response) => {
    if (response.url().endsWith(".js")) scripts.push(response.url());
  });
  await markGreetingsSeen(page);
  await page.goto(served.address);
}, 120_000);
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
});

describe("the home page of a signed-out owner", () => {
  it("greets, counts the first steps and shows level 1 with the way to growth", async () => {
    await page.getByText("Guten Tag", { exact: false }).first().waitFor();
    // First paint to the hero's canvas (or the glyph that stands in for it), on a fresh load.
    await page.reload();
    const shown = await page.waitForFunction(
      () => (document.querySelector(".mv-crystal-hero canvas, .mv-crystal-hero__flat") ? performance.now() : null),
      null,
      { polling: "raf" },
    );
    const heroMs = await page.evaluate((at) => {
      const paint = performance.getEntriesByType("paint").find((entry) => entry.name === "first-paint");
      return Math.round(at - (paint?.startTime ?? 0));
    }, (await shown.jsonValue()) as number);
    console.log(JSON.stringify({ firstPaintToHeroMs: heroMs }));
    await page.getByText("Erste Schritte (1/4)").waitFor();
    await page.getByText("LEVEL 1 · GRUNDSTEIN").waitFor();
    await page.getByRole("button", { name: "Growth ansehen →" }).waitFor();
    await page.waitForTimeout(1500);
    await shootAtEverySize(page, `${artifacts}home`, { within: ".mv-home" });
    // The 3D engine lives in the scene's own chunk, which the hero loads on its own.
    const main = scripts.find((url) => /\/assets\/index-[^/]+\.js$/.test(url));
    expect(main).toBeTruthy();
    const mainText = await (await fetch(main!)).text();
    expect(mainText).not.toContain("WebGLRenderer");
    expect(problems).toEqual([]);
  }, 60_000);

  it("draws next to nothing at rest", async () => {
    await page.waitForTimeout(11_000);
    const from = rendererCpuSeconds();
    await page.waitForTimeout(10_000);
    const share = Math.round(((rendererCpuSeconds() - from) / 10) * 1000) / 1000;
    console.log(JSON.stringify({ homeIdleRendererCpuShare: share }));
    expect(share).toBeLessThan(0.05);
  }, 60_000);

  it("shows every pane's texts whole at every window size, a failed read's and a long amount's too", async () => {
    // The trading status fails to load, and the month's payouts reach the millions.
    await page.route("**/ipc/get_tradingview_status", (route) => route.fulfill({ status: 500, json: { error: "Status nicht lesbar" } }));
    await page.route("**/ipc/payout_period_analytics", (route) =>
      route.fulfill({ json: { currentTotalCents: 123456789, previousTotalCents: 150000000, absoluteChangeCents: -26543211, percentageChange: -17.7 } }),
    );
    await page.reload();
    await page.locator(".mv-home-pane__status--error").waitFor();
    await page.locator(".mv-home-pane__headline", { hasText: "1.234.567,89" }).waitFor();
    for (const [width, height] of paneSizes) {
      await page.setViewportSize({ width, height });
      await page.waitForTimeout(300);
      expect(await paneTextsCut(), `${width}×${height}`).toEqual([]);
      expect(await fitsTheWidth(page, ".mv-home"), `${width}×${height}`).toEqual({ cut: 0, sideways: false });
      for (const [k, pane] of (await page.locator(".mv-home-pane").all()).entries()) {
        await pane.screenshot({ path: `${artifacts}home-pane-${k + 1}-${width}x${height}.png` });
      }
    }
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.unrouteAll();
    expect(problems).toEqual([]);
  }, 60_000);

  it("shows the mentor and its focus in the settings", async () => {
    await page.evaluate(() => (window.location.hash = "#/settings"));
    await page.locator(".mv-settings__category", { hasText: "Allgemein" }).click();
    await page.getByText("Unternehmer-Mentor").waitFor();
    await page.getByText("Zuerst", { exact: true }).waitFor();
    await page.getByText("„Umsatz“ steht bei 2500,00 von 10000,00 — 25 %.").waitFor();
    await page.locator(".mv-mentor").scrollIntoViewIfNeeded();
    await shootAtEverySize(page, `${artifacts}mentor`, { within: ".mv-settings" });
    expect(problems).toEqual([]);
  }, 60_000);
});
