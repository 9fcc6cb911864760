import { createHash } from "node:crypto";
import { mkdirSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { createServer } from "node:net";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { median, scriptSizes } from "./figures";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { probe, windowSizes } from "./pageFit";
import { rendererCpuSeconds } from "./processCpu";
import { startServe, type Served } from "./serve";

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const dist = fileURLToPath(new URL("../../dist/", import.meta.url));

let served: Served;
let chromium: OpenBrowser;

beforeAll(async () => {
  served = await startServe();
  chromium = await openBrowser();
  await completeIdentity(served);
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
});

// A page that records every script it loaded and every policy violation it hit.
async function openFrame(width = 1200, height = 800) {
  const page = await chromium.newPage(width, height);
  await markGreetingsSeen(page);
  const scripts = new Map<string, string>();
  const problems: string[] = [];
  page.on("response", (response) => {
    if (!response.url().endsWith(".js")) return;
    // A script still arriving when a test closes its page (the home page's 3D chunk) is none of
    // that test's business.
    response.body().then(
      (body) => scripts.set(response.url(), sha256(body)),
      () => undefined,
    );
  });
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(message.text());
  });
  page.on("pageerror", (error) => problems.push(error.message));
  return { page, scripts, problems };
}

const entrySplashFaults = probe("entrySplashFaults.js");
const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

const sha256 = (bytes: Buffer) => `'sha256-${createHash("sha256").update(bytes).digest("base64")}'`;
const frameText = (page: Page) => page.locator(".mv-frame").innerText();

describe("the served front end", () => {
  it("boots the German frame, asks the runtime mode and hides the token", async () => {
    const { page, problems } = await openFrame();
    const runtimeMode = page.waitForResponse((r) => r.url().endsWith("/ipc/get_runtime_mode"));
    await page.goto(served.address);
    expect((await runtimeMode).status()).toBe(200);
    expect(await (await runtimeMode).json()).toBe("production_cloud");
    await page.getByText("Kein Konto verbunden").waitFor();
    expect(await frameText(page)).toContain("Vollbild");
    expect(page.url()).toBe(`${served.origin}/`);
    expect(await page.evaluate(() => sessionStorage.getItem("mirevast.serve-token"))).toBe(served.token);
    expect(await page.title()).toBe("Mirevast");
    mkdirSync(artifacts, { recursive: true });
    await page.screenshot({ path: `${artifacts}frame.png` });
    expect(problems).toEqual([]);
    await page.close();
  });

  // The language saved in the settings wins over the one the view stored.
  const saveLanguage = (language: string) =>
    served.invoke("save_general_settings", { settings: { startWithWindows: false, minimizeToTray: true, language } });

  it("switches to English and keeps the bridge across a reload", async () => {
    const { page, problems } = await openFrame();
    await page.goto(served.address);
    await page.getByText("Kein Konto verbunden").waitFor();
    expect((await saveLanguage("en")).status).toBe(200);
    const runtimeMode = page.waitForResponse((r) => r.url().endsWith("/ipc/get_runtime_mode"));
    await page.reload();
    expect((await runtimeMode).status()).toBe(200);
    await page.getByText("No account connected").waitFor();
    expect(await frameText(page)).toContain("Fullscreen");
    expect(await frameText(page)).not.toContain("Vollbild");
    expect(await page.evaluate(() => localStorage.getItem("mirevast.locale"))).toBe("en");
    expect(problems).toEqual([]);
    await saveLanguage("de");
    await page.evaluate(() => localStorage.removeItem("mirevast.locale"));
    await page.close();
  });

  it("says that an unknown route names no page, and leads to the chat", async () => {
    const { page } = await openFrame();
    await page.goto(served.address);
    await page.getByText("Kein Konto verbunden").waitFor();
    await page.evaluate(() => (window.location.hash = "#/x"));
    await page.getByText("Seite nicht gefunden").waitFor();
    await page.goto(`${served.origin}/#/x`);
    await page.getByText("Seite nicht gefunden").waitFor();
    await page.getByRole("link", { name: "Zum Chat" }).click();
    await page.waitForFunction(() => window.location.hash === "#/chat");
    await page.close();
  });

  it("leads a new user home from the sidebar, the switcher, Ctrl+K and the mark", async () => {
    const { page, problems } = await openFrame(1280, 800);
    await page.goto(`${served.address}`);
    await page.getByText("Kein Konto verbunden").waitFor();
    expect(await page.locator(".mv-sidebar .mv-sidebar__entry").allInnerTexts()).toEqual([
      "Startseite", "Chat", "Growth", "Rangliste", "Commerce", "Payouts", "Banking", "Rechnungen", "Trading", "Networking", "Kalender", "Programmieren", "Einstellungen",
    ]);
    const atHome = () => page.waitForFunction(() => window.location.hash === "#/");
    const away = async () => {
      await page.evaluate(() => (window.location.hash = "#/calendar"));
      await page.getByRole("heading", { name: "Kalender", exact: true }).waitFor();
    };
    await away();
    await page.locator(".mv-sidebar").getByRole("link", { name: "Startseite" }).click();
    await atHome();
    await away();
    await page.locator(".mv-switcher__pill").click();
    await page.getByRole("option", { name: "Startseite" }).click();
    await atHome();
    await away();
    await page.keyboard.press("Control+k");
    await page.getByPlaceholder("Modul, Chat, Einstellungen suchen…").fill("Start");
    expect(await page.getByRole("option").allInnerTexts()).toEqual(["Startseite"]);
    await page.keyboard.press("Enter");
    await atHome();
    await away();
    await page.locator(".mv-sidebar__brand").click();
    await atHome();
    // Every entry shows whole, the sidebar's list does not scroll.
    const listScrolls = () => page.evaluate(() => {
      const list = document.querySelector(".mv-sidebar__nav") as HTMLElement;
      return list.scrollHeight > list.clientHeight + 1;
    });
    for (const [width, height] of windowSizes) {
      await page.setViewportSize({ width, height });
      expect(await listScrolls()).toBe(false);
      await page.screenshot({ path: `${artifacts}frame-home-entry-${width}x${height}.png` });
    }
    expect(problems).toEqual([]);
    await page.close();
  });

  it("stands a module page behind its entry splash once a run, whole in the window and still when idle", async () => {
    const problems: string[] = [];
    // The payouts page's splash, gone back from once and come to again, on a page of its own.
    const splashAt = async (width: number, height: number) => {
      const page = await chromium.newPage(width, height);
      page.on("pageerror", (error) => problems.push(error.message));
      // The greetings pass by; the modules' splashes are what this test is about.
      await page.addInitScript(() => {
        sessionStorage.setItem("mirevast_welcome_shown", "1");
        localStorage.setItem("mirevast.onboarding-done", "1");
      });
      await page.goto(served.address);
      await page.getByText("Kein Konto verbunden").waitFor();
      await page.evaluate(() => (window.location.hash = "#/payouts"));
      const splash = page.locator(".mv-entry-splash");
      await splash.getByText("MIREVAST · 005").waitFor();
      expect(await splash.locator("li").allInnerTexts()).toEqual(["Auszahlungen", "Monatsvergleich", "Prognose"]);
      await splash.getByRole("button", { name: "← Zurück" }).click();
      await page.waitForFunction(() => window.location.hash === "#/");
      await page.evaluate(() => (window.location.hash = "#/payouts"));
      await splash.getByText("Auszahlungshistorie, monatlicher Verlauf, Kalender, Vergleich und Status.").waitFor();
      return page;
    };

    // Ten seconds without input stop the ring (the browser takes a resize for a move of the
    // pointer, so each size has its own page, and both rest at once), and the splash stands
    // whole at both sizes.
    const sized: { width: number; height: number; page: Page }[] = [];
    for (const [width, height] of windowSizes) sized.push({ width, height, page: await splashAt(width, height) });
    await sleep(11_000);
    for (const { width, height, page } of sized) {
      expect(await entrySplashFaults(page)).toEqual([]);
      await page.screenshot({ path: `${artifacts}entry-splash-payouts-${width}x${height}.png` });
    }
    const [{ page }, ...others] = sized;
    for (const other of others) await other.page.close();
    const from = rendererCpuSeconds();
    await sleep(3000);
    console.log(JSON.stringify({ entrySplashIdleRendererCpuShare: Math.round(((rendererCpuSeconds() - from) / 3) * 1000) / 1000 }));

    const splash = page.locator(".mv-entry-splash");
    await splash.getByRole("button", { name: "Payouts öffnen" }).click();
    await page.locator(".mv-workspace__title", { hasText: "Payouts" }).waitFor();
    await page.evaluate(() => (window.location.hash = "#/"));
    await page.evaluate(() => (window.location.hash = "#/payouts"));
    await page.locator(".mv-workspace__title", { hasText: "Payouts" }).waitFor();
    await page.reload();
    await page.locator(".mv-workspace__title", { hasText: "Payouts" }).waitFor();
    expect(await splash.count()).toBe(0);
    expect(problems).toEqual([]);
    await page.close();
  }, 90_000);

  it("sends the policy with one digest per script, matching what the page loads", async () => {
    const { page, scripts } = await openFrame();
    const entry = page.waitForResponse((r) => r.url() === `${served.origin}/`);
    await page.goto(served.address);
    await page.getByText("Kein Konto verbunden").waitFor();
    const policy = (await entry).headers()["content-security-policy"];
    const digests = policy.match(/'sha256-[A-Za-z0-9+/]{43}='/g) ?? [];
    expect(policy).toMatch(/^default-src 'self'; script-src 'self'( 'sha256-[^']+')+; style-src 'self' 'unsafe-inline'; /);
    expect(digests).toHaveLength(scriptSizes(dist).length);
    expect(scripts.size).toBeGreaterThan(0);
    for (const digest of scripts.values()) expect(digests).toContain(digest);
    const inlineRan = await page.evaluate(() => {
      const script = document.createElement("script");
      script.textContent = "document.body.dataset.inline = 'ran'";
      document.head.append(script);
      return document.body.dataset.inline === "ran";
    });
    expect(inlineRan).toBe(false);
    await page.close();
  });

  it("refuses documents to a foreign host", async () => {
    const status = await new Promise<number>((resolve, reject) => {
      const url = new URL(served.origin);
      request({ host: url.hostname, port: url.port, path: "/", headers: { Host: "evil.example" } }, (res) => {
        res.resume();
        resolve(res.statusCode ?? 0);
      })
        .on("error", reject)
        .end();
    });
    expect(status).toBe(403);
  });

  it("reports its figures", async () => {
    const { page } = await openFrame();
    await page.goto(served.address);
    await page.getByText("Kein Konto verbunden").waitFor();
    // Time from the start of navigation to the first paint after the frame appeared.
    await page.addInitScript(() => {
      new MutationObserver((_changes, observer) => {
        if (!document.querySelector(".mv-frame")) return;
        observer.disconnect();
        requestAnimationFrame(() => Object.assign(window, { framePainted: performance.now() }));
      }).observe(document, { childList: true, subtree: true });
    });
    const loads: number[] = [];
    for (let i = 0; i < 10; i += 1) {
      await page.reload();
      loads.push(await (await page.waitForFunction(() => (window as unknown as { framePainted?: number }).framePainted)).jsonValue() as number);
    }
    const [main, ...chunks] = scriptSizes(dist);
    const figures = {
      mainModule: main,
      largestChunk: chunks.sort((a, b) => b.raw - a.raw)[0] ?? null,
      firstFrameMsMedian: Math.round(median(loads) * 10) / 10,
      firstFrameMs: loads.map((ms) => Math.round(ms)),
    };
    writeFileSync(`${artifacts}figures.json`, `${JSON.stringify(figures, null, 2)}\n`);
    console.log(JSON.stringify(figures));
    expect(main.raw).toBeLessThan(800 * 1024);
    await page.close();
  }, 180_000); // ten full loads: slow on a machine under full load

  it("takes the address a restarted program prints in the open tab, after saying that it was restarted", async () => {
    const port = await new Promise<number>((resolve) => {
      const probe = createServer().listen(0, "127.0.0.1", () => {
        const { port: free } = probe.address() as { port: number };
        probe.close(() => resolve(free));
      });
    });
    const first = await startServe({}, { args: ["--port", String(port)] });
    await completeIdentity(first);
    const { page } = await openFrame();
    await page.goto(first.address);
    await page.getByText("Kein Konto verbunden").waitFor();
    await first.stop(true);
    const second = await startServe({}, { args: ["--port", String(port)], home: first.home });
    try {
      await page.evaluate(() => (window.location.hash = "#/calendar"));
      await page.getByText(/Das Programm wurde neu gestartet/).first().waitFor();
      const answered = page.waitForResponse((r) => r.url().includes("/ipc/") && r.status() === 200);
      await page.goto(second.address);
      await answered;
      expect(page.url()).toBe(`${second.origin}/`);
      expect(await page.getByText("Seite nicht gefunden").count()).toBe(0);
      expect(await page.evaluate(() => sessionStorage.getItem("mirevast.serve-token"))).toBe(second.token);
      await page.evaluate(() => (window.location.hash = "#/calendar"));
      await page.getByRole("button", { name: ".ics-Datei importieren" }).waitFor();
      expect(await page.getByText(/Das Programm wurde neu gestartet/).count()).toBe(0);
    } finally {
      await page.close();
      await second.stop();
    }
  });
});
