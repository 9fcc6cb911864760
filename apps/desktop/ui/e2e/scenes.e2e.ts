import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { rendererCpuSeconds } from "./processCpu";
import { startServe, type Served } from "./serve";
import { shootAtEverySize } from "./pageFit";
import { keepWebglContexts, liveWebglContexts, madeWebglContexts } from "./webglContexts";

// The 3D scenes where WebGL draws (in software here): the crystal on the home page as the still
// picture of its first frame, and the brain, holding a drawing context only while near the
// viewport, still and cheap once the owner rests; the growth page's eleven level pictures, which
// come with the program; the globe on the commerce page.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));

let chromium: OpenBrowser;
let served: Served;
let page: Page;
const problems: string[] = [];

beforeAll(async () => {
  served = await startServe();
  await completeIdentity(served);
  chromium = await openBrowser({ webgl: true });
  mkdirSync(artifacts, { recursive: true });
  page = await chromium.newPage(1280, 800);
  page.on("pageerror", (error) => problems.push(error.message));
  await markGreetingsSeen(page);
  await page.addInitScript(keepWebglContexts);
  await page.goto(served.address);
}, 120_000);
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
});

// The live contexts, once every one left behind by a scene gone (given up a moment after) is
// released.
const contextsShown = async () => {
  await expect.poll(async () => (await liveWebglContexts(page)).stray, { timeout: 5000 }).toBe(0);
  return (await liveWebglContexts(page)).live;
};

const mainTo = (top: number) => page.evaluate((at) => document.querySelector(".mv-main")?.scrollTo(0, at), top);

// The CPU share of each process type over one and the same window of `seconds`.
const cpuShares = async <T extends string>(types: readonly T[], seconds: number) => {
  const from = types.map((type) => rendererCpuSeconds(process.pid, type));
  await page.waitForTimeout(seconds * 1000);
  const share = (type: T, k: number) => Math.round(((rendererCpuSeconds(process.pid, type) - from[k]) / seconds) * 1000) / 1000;
  return Object.fromEntries(types.map((type, k) => [type, share(type, k)])) as Record<T, number>;
};

describe("the 3D scenes", () => {
  it("draws the crystal and the brain on the home page, and next to nothing at rest", async () => {
    const shown = await page.waitForFunction(
      () => (document.querySelector(".mv-crystal-hero canvas, .mv-crystal-hero__still") ? performance.now() : null),
      null,
      { polling: "raf", timeout: 30_000 },
    );
    const heroMs = await page.evaluate((at) => {
      const paint = performance.getEntriesByType("paint").find((entry) => entry.name === "first-paint");
      return Math.round(at - (paint?.startTime ?? 0));
    }, (await shown.jsonValue()) as number);
    // Drawn in software, the crystal stands as the still picture of its first frame, through the
    // owner's input too: its scene would draw that one frame and no other, and holds no context.
    await page.mouse.move(640, 400);
    await page.waitForTimeout(3000);
    expect(await page.locator(".mv-crystal-hero__still").count()).toBe(1);
    expect(await page.locator(".mv-crystal-hero canvas").count()).toBe(0);
    // The brain card lies below the fold: its scene is made only once the card comes near, given
    // up once it leaves, and made anew, drawn the same, when it comes back.
    expect(await page.locator(".mv-home-brain canvas").count()).toBe(0);
    const atTop = await contextsShown();
    await page.locator(".mv-home-brain").scrollIntoViewIfNeeded();
    await page.locator(".mv-home-brain canvas").waitFor({ timeout: 30_000 });
    await page.waitForTimeout(2000);
    const first = await page.locator(".mv-home-brain").screenshot();
    const atBrain = await contextsShown();
    await mainTo(0);
    await expect.poll(() => page.locator(".mv-home-brain canvas").count(), { timeout: 5000 }).toBe(0);
    await page.waitForTimeout(1000);
    const backAtTop = await contextsShown();
    await page.locator(".mv-home-brain").scrollIntoViewIfNeeded();
    await page.locator(".mv-home-brain canvas").waitFor({ timeout: 30_000 });
    await page.waitForTimeout(2000);
    const again = await page.locator(".mv-home-brain").screenshot();
    console.log(JSON.stringify({ homeLiveWebglContexts: { atTop, atBrain, backAtTop, backAtBrain: await contextsShown() } }));
    expect([atTop, backAtTop]).toEqual([0, 0]);
    expect(atBrain).toBe(1);
    // The same scene again: a blank card would compress to a fraction of the drawn one.
    expect(again.length).toBeGreaterThan(first.length * 0.8);
    await shootAtEverySize(page, `${artifacts}scenes-home`, { within: ".mv-home" });
    await page.locator(".mv-home__cards").screenshot({ path: `${artifacts}scenes-home-brain.png` });
    await page.waitForTimeout(11_000);
    const shares = await cpuShares(["renderer", "gpu-process"], 10);
    const idle = { renderer: shares.renderer, gpu: shares["gpu-process"] };
    console.log(JSON.stringify({ webglFirstPaintToHeroMs: heroMs, webglHomeIdleCpuShare: idle }));
    expect(idle.renderer + idle.gpu).toBeLessThan(0.05);
    expect(problems).toEqual([]);
  }, 120_000);

  it("shows the growth page's levels as pictures of their crystals", async () => {
    const madeBefore = await madeWebglContexts(page);
    await page.evaluate(() => (window.location.hash = "#/growth"));
    // eleven levels, in the rail and in the list
    await expect.poll(() => page.locator("img.mv-crystal-picture").count(), { timeout: 30_000 }).toBe(22);
    // The levels' own pictures come with the program: no crystal is drawn for them, and the hero
    // of level 1 stands as its still picture here.
    const sizes = await page
      .locator(".mv-growth-levels img.mv-crystal-picture")
      .evaluateAll((images) => images.map((image) => [(image as HTMLImageElement).naturalWidth, (image as HTMLImageElement).naturalHeight]));
    expect(sizes).toEqual(Array.from({ length: 11 }, () => [160, 160]));
    expect(await page.locator(".mv-crystal-capture").count()).toBe(0);
    const made = (await madeWebglContexts(page)) - madeBefore;
    console.log(JSON.stringify({ growthWebglContextsMade: made }));
    expect(made).toBe(0);
    expect(await contextsShown()).toBe(0);
    await shootAtEverySize(page, `${artifacts}scenes-growth`, { within: ".mv-growth" });
    await page.locator(".mv-growth-levels").screenshot({ path: `${artifacts}scenes-growth-levels.png` });
    expect(problems).toEqual([]);
  }, 60_000);

  it("turns the globe on the commerce page", async () => {
    await page.evaluate(() => (window.location.hash = "#/commerce"));
    await page.locator(".mv-world-globe canvas").waitFor({ timeout: 30_000 });
    await page.waitForTimeout(3000);
    await shootAtEverySize(page, `${artifacts}scenes-commerce`);
    expect(problems).toEqual([]);
  }, 60_000);
});
