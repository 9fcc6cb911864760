import { mkdirSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { answerWithLocalModel, startOllamaDouble, type OllamaDouble } from "./ollamaDouble";
import { probe } from "./pageFit";
import { startServe, type Served } from "./serve";
import { settled, watchSettling } from "./settle";

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/fit/", import.meta.url));
// The window's size when it opens, and the two it is looked at in.
const sizes = [
  [1200, 800],
  [1280, 800],
  [1920, 1080],
] as const;
const routes = [
  "/", "/chat", "/growth", "/ranking", "/commerce", "/payouts", "/banking", "/invoices", "/trading", "/networking", "/calendar", "/coding",
  "/settings", "/brain", "/settings/admin",
];
// The pages that hold a 3D scene are looked at with WebGL drawn in software, as the window draws
// them; the others without it, which costs them a quarter of the processor.
const scenes = new Set(["/", "/growth", "/commerce", "/brain"]);
const pageFaults = probe("pageFit.js");
const threadFaults = probe("chatThreadFaults.js");

let served: Served;
let chromium: OpenBrowser;
let drawing: OpenBrowser;
let ollama: OllamaDouble;
const model = "llama3.2:3b";

beforeAll(async () => {
  ollama = await startOllamaDouble([model], {
    tokens: ["Für März sind 1.240,00 € Umsatzsteuer fällig.", " Offen sind noch die Rechnungen an das Café Sonnenschein und an die Kantine der Stadtwerke."],
    tokenDelayMs: 0,
  });
  served = await startServe({ MIREVAST_OLLAMA_URL: ollama.url });
  await answerWithLocalModel(served, model);
  chromium = await openBrowser();
  drawing = await openBrowser({ webgl: true });
  mkdirSync(artifacts, { recursive: true });
});
afterAll(async () => {
  await chromium?.close();
  await drawing?.close();
  await served?.stop();
  await ollama?.close();
});

// The faults of the page at every size, named by the size and the view; the main area is looked
// at once more scrolled down a little, where the headings pass under the status island.
async function faultsAtEverySize(page: Page, view: string): Promise<string[]> {
  const found: string[] = [];
  for (const [width, height] of sizes) {
    await page.setViewportSize({ width, height });
    // The page's entrance and the layout's answer to the new size, which a loaded machine may
    // give a few frames late.
    await page.waitForFunction((w) => window.innerWidth === w, width);
    await settled(page);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await page.screenshot({ path: `${artifacts}${view.replaceAll("/", "_") || "home"}-${width}x${height}.png` });
    const scrolled = await page.evaluate(() => {
      const main = document.querySelector(".mv-main");
      if (!main || main.scrollHeight <= main.clientHeight + 200) return false;
      main.scrollTop = 200;
      return true;
    });
    const faults = [...(await pageFaults(page)), ...(view === "/chat" ? await threadFaults(page) : [])];
    if (scrolled) {
      await settled(page, { quietMs: 100 });
      faults.push(...(await pageFaults(page)).map((fault) => `scrolled: ${fault}`));
      await page.evaluate(() => document.querySelector(".mv-main")?.scrollTo(0, 0));
    }
    found.push(...[...new Set(faults)].map((fault) => `${view} ${width}x${height}: ${fault}`));
  }
  return found;
}

// The chat is looked at with four exchanges, its questions long enough to run over three lines
// in a column of the width they need.
async function fourExchanges(page: Page): Promise<void> {
  await page.evaluate(() => (window.location.hash = "#/chat"));
  const input = page.getByRole("textbox", { name: "Nachricht" });
  for (let turn = 1; turn <= 4; turn += 1) {
    await input.fill(
      `Frage ${turn}: Wie hoch ist meine Umsatzsteuer-Voranmeldung für den März, welche Rechnungen der Bäckerei am Marktplatz sind dabei noch nicht bezahlt, und bis wann muss ich sie beim Finanzamt einreichen?`,
    );
    await input.press("Enter");
    await page.locator(".mv-thread article.mv-bubble--assistant").nth(turn - 1).waitFor();
    await page.waitForFunction(() => !(document.querySelector(".mv-chat-input__field") as HTMLTextAreaElement).disabled);
  }
}

describe("every page fits the window", () => {
  it("shows each page's content high up, in columns wide enough, whole and uncovered", async () => {
    await completeIdentity(served);
    const opened = async (browser: OpenBrowser) => {
      const shown = await browser.newPage();
      await markGreetingsSeen(shown);
      await shown.addInitScript(watchSettling);
      await shown.goto(served.address);
      await shown.getByText("Kein Konto verbunden").waitFor();
      return shown;
    };
    const page = await opened(chromium);
    const drawn = await opened(drawing);
    await fourExchanges(page);
    const walk = async (shown: Page, chosen: string[]) => {
      const found: string[] = [];
      for (const route of chosen) {
        await shown.evaluate((path) => (window.location.hash = `#${path}`), route);
        await shown.locator(".mv-page > *").first().waitFor();
        found.push(...(await faultsAtEverySize(shown, route)));
      }
      return found;
    };
    const everyCategory = async () => {
      await page.evaluate(() => (window.location.hash = "#/settings"));
      const labels = page.locator(".mv-settings__category-label");
      await labels.first().waitFor();
      const categories = await labels.allInnerTexts();
      expect(categories.length).toBeGreaterThan(5);
      const found: string[] = [];
      for (const category of categories) {
        await page.setViewportSize({ width: 1280, height: 800 });
        await page.locator(".mv-settings__category", { hasText: category }).first().click();
        found.push(...(await faultsAtEverySize(page, `/settings ${category}`)));
      }
      return found;
    };
    // The two browsers walk their pages side by side: a page mostly waits to settle.
    const plain = async () => [...(await walk(page, routes.filter((route) => !scenes.has(route)))), ...(await everyCategory())];
    const scened = async () => {
      const found = await walk(drawn, routes.filter((route) => scenes.has(route)));
      await drawn.close();
      return found;
    };
    const faults = (await Promise.all([plain(), scened()])).flat();
    writeFileSync(`${artifacts}faults.txt`, faults.join("\n"), { flag: "a" });
    expect(faults).toEqual([]);
    await page.close();
  }, 900_000);

  it("shows the setup wizard's steps whole", async () => {
    const { body: identity } = await served.invoke("get_ai_identity");
    await served.invoke("save_ai_identity", { identity: { ...(identity as object), setupCompleted: false } });
    const page = await chromium.newPage();
    await markGreetingsSeen(page);
    await page.addInitScript(watchSettling);
    await page.goto(served.address);
    const wizard = page.locator(".mv-wizard");
    await wizard.waitFor();
    const faults = await faultsAtEverySize(page, "wizard 1");
    await wizard.getByRole("button", { name: "Weiblich" }).click();
    await wizard.getByRole("button", { name: "Weiter" }).click();
    faults.push(...(await faultsAtEverySize(page, "wizard 2")));
    await wizard.locator("input").fill("Mira");
    await wizard.getByRole("button", { name: "Weiter" }).click();
    faults.push(...(await faultsAtEverySize(page, "wizard 3")));
    writeFileSync(`${artifacts}faults.txt`, faults.join("\n"), { flag: "a" });
    expect(faults).toEqual([]);
    await page.close();
    await completeIdentity(served);
  }, 300_000);
});
