import { mkdirSync, readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { scriptSizes } from "./figures";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { countFrames, framesAsked } from "./idleFrames";
import { shootAtEverySize } from "./pageFit";
import { startServe, type Served } from "./serve";
import { keepWebglContexts, liveWebglContexts } from "./webglContexts";

// The brain view of the brain page in Chromium with WebGL drawn in software: signed out it
// explains where the brain lives; signed in with a graph of 300 entries it shows its figures,
// lights up search hits, stores knowledge, draws nothing once idle or under the tour, holds one
// drawing context and keeps working when that context is lost and comes back.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const dist = fileURLToPath(new URL("../../dist/", import.meta.url));
const organization = "5b1c9e2a-7d3f-4a6b-8c0d-1e2f3a4b5c6d";
const user = { email: "dora@example.test", password: "dora-diamond-1" };
const seed = {
  serve: ["identity", "brain"],
  organizations: [{ id: organization, name: "Dora Design" }],
  users: [{ ...user, id: "6a5b4c3d-2e1f-4a0b-9c8d-7e6f5a4b3c2d", memberships: [{ organization_id: organization, role: "owner" }] }],
};
const hubs = ["knowledge", "identity", "preferences", "projects", "people", "goals"];
const entries = 300;

// Counts the WebGL draw calls of the page in `window.mvDraws`.
async function countDrawCalls(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const counter = { calls: 0 };
    Object.assign(window, { mvDraws: counter });
    for (const prototype of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
      for (const name of ["drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced"] as const) {
        const original = (prototype as unknown as Record<string, (...args: unknown[]) => unknown>)[name];
        if (!original) continue;
        (prototype as unknown as Record<string, unknown>)[name] = function (this: unknown, ...args: unknown[]) {
          counter.calls += 1;
          return original.apply(this, args);
        };
      }
    }
  });
}

const drawCalls = (page: Page) => page.evaluate(() => (window as unknown as { mvDraws: { calls: number } }).mvDraws.calls);
const canvas = ".mv-diamond3d canvas";

// Moves the pointer over the diamond until a point is under it; answers where.
async function findPoint(page: Page): Promise<{ x: number; y: number }> {
  const box = (await page.locator(canvas).boundingBox())!;
  await page.mouse.move(box.x - 10, box.y - 10);
  for (let dy = 0; dy <= 0.3; dy += 0.02) {
    for (let dx = -0.3; dx <= 0.3; dx += 0.02) {
      const x = box.x + box.width * (0.5 + dx);
      const y = box.y + box.height * (0.5 + dy);
      await page.mouse.move(x, y);
      if ((await page.locator(canvas).evaluate((element) => (element as HTMLElement).style.cursor)) === "pointer") return { x, y };
    }
  }
  throw new Error("no point of the diamond under the pointer");
}

describe("the brain view signed out", () => {
  let chromium: OpenBrowser;
  let served: Served;

  beforeAll(async () => {
    chromium = await openBrowser({ webgl: true });
    served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-diamond-out-${process.pid}` });
    await completeIdentity(served);
  });
  afterAll(async () => {
    await chromium?.close();
    await served?.stop();
  });

  it("says where the brain lives and loads no 3D engine", async () => {
    const page = await chromium.newPage(1280, 800);
    await markGreetingsSeen(page);
    const scripts: string[] = [];
    page.on("request", (request) => request.resourceType() === "script" && scripts.push(request.url()));
    await page.goto(served.address);
    await page.evaluate(() => (window.location.hash = "#/brain"));
    await page.getByRole("heading", { name: "Multi-Brain" }).waitFor();
    await page.getByText("Das Gehirn lebt in deinem Cloud-Konto. Melde dich an, dann wächst es hier sichtbar mit.").waitFor();
    expect(scripts.some((url) => /\/assets\/three-/.test(url))).toBe(false);
    const [main] = scriptSizes(dist);
    const text = readFileSync(`${dist}assets/${main.name}`, "utf8");
    expect(text).not.toMatch(/WebGLRenderer|ShaderMaterial/);
  });
});

describe("the brain view of a signed-in user with 300 entries", () => {
  let chromium: OpenBrowser;
  let hosted: HostedBackend;
  let served: Served;
  let page: Page;
  const errors: string[] = [];

  beforeAll(async () => {
    chromium = await openBrowser({ webgl: true });
    mkdirSync(artifacts, { recursive: true });
    served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-diamond-${process.pid}` });
    hosted = await startHostedBackend(served.home, seed);
    await completeIdentity(served);
    const token = await signInServed(served, hosted, user);
    const rows = Array.from({ length: entries }, (_, k) => ({
      id: crypto.randomUUID(),
      organization_id: organization,
      domain: hubs[k % hubs.length],
      node_type: "Fact",
      label: k % 50 === 7 ? `Lieferant Kranich ${k}` : `Eintrag ${k}`,
      status: "active",
      confidence_class: k % 9 === 0 ? "hypothesis" : "user_confirmed",
    }));
    const stored = await fetch(`${hosted.url}/rest/v1/knowledge_nodes`, {
      method: "POST",
      headers: { apikey: hosted.publishableKey, Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
      body: JSON.stringify(rows),
    });
    expect(stored.status).toBeLessThan(300);
    page = await chromium.newPage(1280, 800);
    page.on("pageerror", (error) => errors.push(String(error)));
    await markGreetingsSeen(page);
    await countDrawCalls(page);
    await page.addInitScript(keepWebglContexts);
    await page.goto(served.address);
    await page.evaluate(() => (window.location.hash = "#/brain"));
    await page.waitForFunction((selector) => (document.querySelector(selector) as HTMLElement | null)?.dataset.drawn === "true", canvas, { timeout: 60_000 });
  }, 120_000);
  afterAll(async () => {
    await chromium?.close();
    await served?.stop();
    await hosted?.stop();
  });

  it("shows the figures and lights up the search's hits", async () => {
    const figures = page.getByRole("region", { name: "Kennzahlen" });
    await expect
      .poll(() => figures.locator(".mv-gehirn__figure", { hasText: "Wissenspunkte" }).locator("strong").textContent(), { timeout: 20_000 })
      .toBe("300");
    const percent = Math.round(100 * (1 - (1 - entries / 500) ** 1.6));
    expect(await figures.getByText(`${percent} %`).count()).toBe(1);
    const search = page.getByRole("searchbox", { name: "Im Gehirn suchen" });
    await search.fill("k");
    expect(await page.locator(".mv-gehirn__line").textContent()).toBe("");
    await search.fill("kranich");
    await page.getByText("6 Treffer leuchten auf").waitFor();
    await search.fill("");
    await shootAtEverySize(page, `${artifacts}brain-diamond`, { within: ".mv-brain" });
  });

  it("stores knowledge as a fact the user confirmed", async () => {
    const form = page.getByRole("form", { name: "Wissen speichern" });
    await form.getByLabel("Was soll das Gehirn wissen?").fill("Wir liefern nur dienstags");
    await form.getByRole("button", { name: "Im Gehirn speichern" }).click();
    await form.getByText("Gespeichert — das Gehirn ist gewachsen.").waitFor();
    const figures = page.getByRole("region", { name: "Kennzahlen" });
    await expect
      .poll(() => figures.locator(".mv-gehirn__figure", { hasText: "Wissenspunkte" }).locator("strong").textContent(), { timeout: 20_000 })
      .toBe("301");
    const { body } = await served.invoke("brain_search", { query: "dienstags" });
    expect(body).toEqual([expect.objectContaining({ label: "Wir liefern nur dienstags", confidenceClass: "user_confirmed", nodeType: "Fact" })]);
  });

  it("holds one drawing context", async () => {
    const contexts = await liveWebglContexts(page);
    console.log(JSON.stringify({ brainPageLiveWebglContexts: contexts }));
    expect(contexts).toEqual({ live: 1, stray: 0 });
  });

  it("draws nothing once idle and again when the pointer moves over the diamond", async () => {
    await page.waitForTimeout(12_000);
    const before = await drawCalls(page);
    await page.waitForTimeout(5000);
    expect(await drawCalls(page)).toBe(before);
    const box = (await page.locator(canvas).boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.move(box.x + box.width / 2 + 20, box.y + box.height / 2 + 10);
    await expect.poll(() => drawCalls(page), { timeout: 10_000 }).toBeGreaterThan(before);
  }, 60_000);

  it("keeps working when the drawing context is lost and comes back", async () => {
    await page.locator(canvas).evaluate(async (element) => {
      const context = (element as HTMLCanvasElement).getContext("webgl2") ?? (element as HTMLCanvasElement).getContext("webgl");
      const lose = context!.getExtension("WEBGL_lose_context")!;
      lose.loseContext();
      await new Promise((resolve) => setTimeout(resolve, 500));
      lose.restoreContext();
    });
    await page.waitForFunction((selector) => (document.querySelector(selector) as HTMLElement | null)?.dataset.drawn === "true", canvas, { timeout: 20_000 });
    const details = page.getByRole("region", { name: "Details" });
    await details.getByText(/Klicke einen Punkt an/).waitFor();
    const at = await findPoint(page);
    await page.mouse.click(at.x, at.y);
    await expect.poll(() => details.getByText(/Klicke einen Punkt an/).count(), { timeout: 10_000 }).toBe(0);
    expect(errors).toEqual([]);
  }, 90_000);

  // A first start in another window of the same profile: the tour stands over the brain page.
  it("asks for no frame behind the tour, however the pointer moves, and draws again once it closes", async () => {
    const toured = await chromium.newPage(1280, 800);
    toured.on("pageerror", (error) => errors.push(String(error)));
    await toured.addInitScript(() => {
      sessionStorage.setItem("mirevast_welcome_shown", "1");
      localStorage.removeItem("mirevast.onboarding-done");
    });
    await countDrawCalls(toured);
    await toured.addInitScript(countFrames);
    await toured.goto(served.address);
    await toured.evaluate(() => (window.location.hash = "#/brain"));
    await toured.locator(".mv-tour").waitFor();
    await toured.locator(canvas).waitFor({ timeout: 60_000 });
    await toured.waitForTimeout(3000);
    const box = (await toured.locator(canvas).boundingBox())!;
    const wiggle = async () => {
      for (let k = 0; k < 20; k += 1) {
        await toured.mouse.move(box.x + box.width / 2 + (k % 5) * 15, box.y + box.height / 2 + (k % 3) * 10);
        await toured.waitForTimeout(100);
      }
    };
    const before = { frames: await framesAsked(toured), draws: await drawCalls(toured) };
    await wiggle();
    expect(await framesAsked(toured)).toBe(before.frames);
    expect(await drawCalls(toured)).toBe(before.draws);
    await toured.keyboard.press("Escape");
    await toured.locator(".mv-tour").waitFor({ state: "detached" });
    await wiggle();
    expect(await drawCalls(toured)).toBeGreaterThan(before.draws);
    await toured.close();
    expect(errors).toEqual([]);
  }, 120_000);
});
