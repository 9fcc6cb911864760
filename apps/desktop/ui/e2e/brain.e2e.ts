import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { countFrames, expectIdle, framesAsked, sleep } from "./idleFrames";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { startOllamaDouble, type OllamaDouble } from "./ollamaDouble";
import { startServe, type Served } from "./serve";
import { shootAtEverySize } from "./pageFit";

// The brain page's network, map, learned and timeline views against serve mode: signed out
// with the local model double, then signed in to the loopback backend with a seeded graph.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const model = "llama3.2:3b";

// A page at 1,280×800 on the brain page's network view, greetings passed, counting its frames
// and keeping its script errors in `problems`.
async function openNetworkView(chromium: OpenBrowser, served: Served, problems: string[]) {
  const page = await chromium.newPage(1280, 800);
  page.on("pageerror", (error) => problems.push(error.message));
  await page.addInitScript(countFrames);
  await markGreetingsSeen(page);
  await page.goto(served.address);
  await page.evaluate(() => (window.location.hash = "#/brain?tab=network"));
  return page;
}

async function openTab(page: Page, name: string) {
  await page.getByRole("tab", { name }).click();
}

// The two profiles, each with its own program and browser, are looked at side by side (most of
// the time goes to waiting for the pages to rest); within one, the tests build on each other.
describe.concurrent("the brain page signed out", () => {
  let ollama: OllamaDouble;
  let served: Served;
  let chromium: OpenBrowser;
  let page: Page;
  const problems: string[] = [];

  beforeAll(async () => {
    ollama = await startOllamaDouble([model], { tokens: ["Gern, Max."], tokenDelayMs: 0 });
    served = await startServe({ MIREVAST_OLLAMA_URL: ollama.url, MIREVAST_CREDENTIAL_SCOPE: `e2e-brain-out-${process.pid}` });
    await completeIdentity(served);
    const { body: settings } = await served.invoke("get_provider_settings");
    await served.invoke("save_provider_settings", { settings: { ...(settings as object), activeProvider: "ollama", ollamaModel: model } });
    chromium = await openBrowser();
    mkdirSync(artifacts, { recursive: true });
    page = await openNetworkView(chromium, served, problems);
  });
  afterAll(async () => {
    await chromium?.close();
    await served?.stop();
    await ollama?.close();
  });

  it.sequential("says that the network lives in the cloud account", async () => {
    await page.getByText("Das Gehirn liegt in deinem Konto in der Cloud. Melde dich an, um es zu sehen.").waitFor();
  });

  it.sequential("learns the name from the chat, says why, and the owner's own statement is applied", async () => {
    await openTab(page, "Gelernt");
    await page.getByText(/^Noch nichts gelernt\. Was MIREVAST an Ihnen bemerkt/).waitFor();
    await page.evaluate(() => (window.location.hash = "#/chat"));
    const input = page.getByPlaceholder("Oder tippen … (Sprechen: Mikrofon-Button in der Mitte)");
    await input.fill("Nenn mich Max.");
    await input.press("Enter");
    await page.locator(".mv-thread .mv-bubble--assistant").getByText("Gern, Max.").waitFor();
    await page.evaluate(() => (window.location.hash = "#/brain?tab=learned"));
    const item = page.locator(".mv-learned__item").first();
    await item.getByText("Von dir gesagt").waitFor();
    await item.getByText("Von dir bestätigt").waitFor();
    await item.getByText("Wird angewendet.").waitFor();
    await item.getByRole("button", { name: "Warum?" }).click();
    await item.getByRole("button", { name: "Begründung schließen" }).waitFor();
    expect(await item.locator(".mv-learned__evidence li").count()).toBe(1);
    expect(await item.locator(".mv-learned__evidence li").textContent()).toMatch(/^\d\d\.\d\d\.\d{4}, \d\d:\d\d · Von dir gesagt · /);
    await shootAtEverySize(page, `${artifacts}brain-learned`, { within: ".mv-brain" });
  });

  it.sequential("draws the documents on the star map, opens one from it, and rests when idle", async () => {
    await page.evaluate(() => (window.location.hash = "#/brain?tab=documents"));
    const files = ["angebot.txt", "notizen.txt", "preise.csv"].map((name) => ({
      name,
      mimeType: name.endsWith(".csv") ? "text/csv" : "text/plain",
      buffer: Buffer.from(`${name}: Siehe auch angebot.txt und notizen.txt.\n`),
    }));
    for (const file of files) {
      await page.locator(".mv-documents input[type=file]").setInputFiles(file);
      await page.getByText(new RegExp(`„${file.name}" ist gespeichert`)).waitFor();
    }
    await openTab(page, "Karte");
    await page.getByText(/^3 Dokumente/).waitFor();
    const canvas = page.locator(".mv-starmap__canvas");
    await canvas.waitFor();
    await shootAtEverySize(page, `${artifacts}brain-map`, { within: ".mv-brain" });
    await expectIdle(page);
    await page.getByRole("button", { name: "Vollbild", exact: true }).click();
    await page.getByRole("button", { name: "Schließen" }).waitFor();
    await page.screenshot({ path: `${artifacts}brain-map-full.png` });
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: "Vollbild", exact: true }).waitFor();
    // Around the hub of the TEXT kind the pointer finds a text document and names it.
    const box = (await canvas.boundingBox())!;
    const scale = Math.min(box.width / 1500, box.height / 1300);
    const hub = { x: box.x + box.width / 2 + (1167.5 - 750) * scale, y: box.y + box.height / 2 + (558.4 - 650) * scale };
    const tooltip = page.locator(".mv-canvas-stage__tooltip");
    const pointAtDocument = async () => {
      for (let dy = -70; dy <= 70; dy += 5) {
        for (let dx = -70; dx <= 70; dx += 5) {
          if (Math.hypot(dx, dy) < 22) continue;
          await page.mouse.move(hub.x + dx, hub.y + dy);
          if (await tooltip.count()) return { x: hub.x + dx, y: hub.y + dy };
        }
      }
      throw new Error("no document near the TEXT hub");
    };
    const documentAt = await pointAtDocument();
    expect(await tooltip.textContent()).toMatch(/^(angebot|notizen)\.txtTextdatei\d{4}-\d\d-\d\d$/);
    await page.mouse.wheel(0, -400);
    await page.screenshot({ path: `${artifacts}brain-map-zoomed.png` });
    await page.mouse.wheel(0, 400);
    // Clicking the hub lists only the text documents.
    await page.mouse.click(hub.x, hub.y);
    await page.getByRole("heading", { name: "Hinterlegt" }).waitFor();
    await page.locator(".mv-documents").getByText("angebot.txt").first().waitFor();
    expect(await page.locator(".mv-documents").getByText("preise.csv").count()).toBe(0);
    // A document clicked on the map opens with its detail.
    await openTab(page, "Karte");
    await canvas.waitFor();
    await page.mouse.move(documentAt.x - 1, documentAt.y);
    await page.mouse.click(documentAt.x, documentAt.y);
    await page.getByText("Das Original bleibt unverändert im Datenordner von Mirevast gespeichert.").waitFor();
    expect(problems).toEqual([]);
  });

  it.sequential("shows the timeline of the local modules", async () => {
    await page.evaluate(() => (window.location.hash = "#/brain?tab=timeline"));
    await page.getByRole("group", { name: "Zeitraum" }).waitFor();
    await page.getByText(/Noch keine verbundenen Daten für den gewählten Zeitraum \(Alle\)\.|^Insgesamt/).waitFor();
    await shootAtEverySize(page, `${artifacts}brain-timeline`, { within: ".mv-brain" });
  });
});

const organization = "7d2e1b3f-4c5a-4f6e-8b9c-0d1e2f3a4b5c";
const user = { email: "bea@example.test", password: "bea-brain-1" };
const seed = {
  serve: ["identity", "brain", "goals"],
  organizations: [{ id: organization, name: "Bea Beratung" }],
  users: [{ ...user, id: "2e3d4c5b-6a7f-4b8c-9d0e-1f2a3b4c5d6e", memberships: [{ organization_id: organization, role: "owner" }] }],
};

describe.concurrent("the network of a signed-in user", () => {
  let chromium: OpenBrowser;
  let hosted: HostedBackend;
  let served: Served;
  let page: Page;
  const problems: string[] = [];

  beforeAll(async () => {
    chromium = await openBrowser();
    mkdirSync(artifacts, { recursive: true });
    served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-brain-${process.pid}` });
    hosted = await startHostedBackend(served.home, seed);
    await completeIdentity(served);
    await signInServed(served, hosted, user);
    for (const label of ["Frau Weber", "Herr Kaya", "Weber GmbH <b>fett</b>"]) {
      const made = await served.invoke("brain_create_node", { hub: "people", nodeType: "Fact", label, summary: null, confidenceClass: "user_confirmed" });
      expect(made.status).toBe(200);
    }
    page = await openNetworkView(chromium, served, problems);
  });
  afterAll(async () => {
    await chromium?.close();
    await served?.stop();
    await hosted?.stop();
  });

  it.sequential("walks into a hub, selects an entry, shows labels as text and rests when idle", async () => {
    await page.getByText(/Einträge in 20 Bereichen/).waitFor();
    await page.locator(".mv-network__canvas").waitFor();
    await page.getByRole("button", { name: "Liste" }).click();
    await page.getByRole("button", { name: /^Personen/ }).click();
    // The entries stand in the hub's one cluster, or in the hub itself when it has none.
    const entry = page.getByRole("button", { name: "Weber GmbH <b>fett</b>" });
    const cluster = page.locator(".mv-network__list--inner .mv-network__item").first();
    await Promise.race([entry.waitFor(), cluster.waitFor()]);
    if (await cluster.count()) await cluster.click();
    await entry.click();
    const panel = page.getByRole("region", { name: "Weber GmbH <b>fett</b>" });
    await panel.getByText("Von dir bestätigt").first().waitFor();
    expect(await page.locator(".mv-network b").count()).toBe(0);
    await page.getByRole("button", { name: "Grafik" }).click();
    await page.locator(".mv-network__canvas").hover();
    await shootAtEverySize(page, `${artifacts}brain-network`, { within: ".mv-brain" });
    await expectIdle(page);
    await page.getByText(/ · 0 fps$/).waitFor();
    await page.locator(".mv-network__canvas").hover({ position: { x: 40, y: 40 } });
    await page.getByText(/ · [1-9]\d* fps$/).waitFor();
    // Asked for reduced motion, the canvas draws what changes and no running light.
    await page.emulateMedia({ reducedMotion: "reduce" });
    await page.reload();
    const canvas = page.locator(".mv-network__canvas");
    await canvas.waitFor();
    await sleep(1000);
    const before = await framesAsked(page);
    for (let step = 0; step < 20; step += 1) await canvas.hover({ position: { x: 12 + (step % 2), y: 12 } });
    expect((await framesAsked(page)) - before).toBeLessThan(5);
    await page.emulateMedia({ reducedMotion: "no-preference" });
    expect(problems).toEqual([]);
  });

  it.sequential("draws the cloud timeline", async () => {
    await page.evaluate(() => (window.location.hash = "#/brain?tab=timeline"));
    await page.getByRole("group", { name: "Zeitraum" }).waitFor();
    await page.getByText(/^Insgesamt \d+ verknüpfte Datensätze/).waitFor();
    await page.locator(".mv-timeline__canvas").hover({ position: { x: 60, y: 60 } });
    await shootAtEverySize(page, `${artifacts}brain-timeline-cloud`, { within: ".mv-brain" });
    await expectIdle(page);
    expect(problems).toEqual([]);
  });
});
