import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { startOllamaDouble, type OllamaDouble } from "./ollamaDouble";
import { startServe, type Served } from "./serve";
import { textPdf } from "./textPdf";

// The documents tab of the brain page against serve mode: files dropped on it or chosen are
// read into the archive, a question about them is answered with their chip, the chip leads back
// to the document, and a large file shows its progress while the page keeps running.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const model = "llama3.2:3b";
const contract = textPdf(["Wartungsvertrag Projekt Orion", "Der Wartungsvertrag endet am 31. Mai 2027.", "Ansprechpartner ist Frau Brandt."]);
const figures: Record<string, unknown> = {};

let ollama: OllamaDouble;
let served: Served;
let chromium: OpenBrowser;
let page: Page;

beforeAll(async () => {
  ollama = await startOllamaDouble([model], { tokens: ["Der Vertrag", " endet am 31. Mai 2027."], tokenDelayMs: 0 });
  served = await startServe({ MIREVAST_OLLAMA_URL: ollama.url });
  await completeIdentity(served);
  const { body: settings } = await served.invoke("get_provider_settings");
  await served.invoke("save_provider_settings", { settings: { ...(settings as object), activeProvider: "ollama", ollamaModel: model } });
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
  page = await chromium.newPage(1280, 800);
  await markGreetingsSeen(page);
  await page.goto(served.address);
  await page.evaluate(() => (window.location.hash = "#/brain?tab=documents"));
  await page.getByRole("heading", { name: "Eigene Dokumente" }).waitFor();
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
  await ollama?.close();
});

const statusLine = (text: string) => page.locator(".mv-documents__line", { hasText: text });
const listed = (name: string) => page.locator(".mv-document", { has: page.getByRole("button", { name, exact: true }) });

describe("the documents tab", () => {
  it("reads a PDF and a photo dropped on it, and lists both with their passages", async () => {
    // The photo is drawn by the page itself: a delivery note as a phone would take it.
    await page.evaluate(async (pdfBase64) => {
      const canvas = document.createElement("canvas");
      canvas.width = 1200;
      canvas.height = 320;
      const context = canvas.getContext("2d")!;
      context.fillStyle = "#fff";
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.fillStyle = "#000";
      context.font = "64px sans-serif";
      context.fillText("Lieferschein 4711", 60, 130);
      context.fillText("Roggenmehl 25 kg", 60, 240);
      const photo = await new Promise<Blob>((resolve) => canvas.toBlob((blob) => resolve(blob!), "image/png"));
      const pdf = Uint8Array.from(atob(pdfBase64), (c) => c.charCodeAt(0));
      const files = new DataTransfer();
      files.items.add(new File([pdf], "orion.pdf", { type: "application/pdf" }));
      files.items.add(new File([photo], "lieferschein.png", { type: "image/png" }));
      const tab = document.querySelector(".mv-documents")!;
      for (const type of ["dragenter", "dragover", "drop"]) tab.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: files }));
    }, contract.toString("base64"));

    await statusLine("„orion.pdf\" ist gespeichert").waitFor({ timeout: 60_000 });
    await statusLine("„lieferschein.png\" ist gespeichert").waitFor({ timeout: 60_000 });
    for (const name of ["orion.pdf", "lieferschein.png"]) {
      expect(await statusLine(`„${name}"`).textContent()).toMatch(/Gelesen: \d+ Abschnitte? durchsuchbar\./);
      await listed(name).getByText("im Chat auffindbar", { exact: false }).waitFor();
    }
    await page.screenshot({ path: `${artifacts}documents-listed.png` });

    // The photo's words were read off its pixels: a search finds them and opens the passage.
    await page.getByLabel("In den Dokumenten suchen").fill("Lieferschein 4711");
    await page.getByRole("button", { name: "Suchen" }).click();
    await page.locator(".mv-documents__hit", { hasText: "lieferschein.png" }).click();
    const passage = page.locator(".mv-document-detail__passage");
    await passage.waitFor();
    expect(await passage.textContent()).toMatch(/Lieferschein 4711[\s\S]*Roggenmehl 25 kg/);
    expect(await passage.textContent()).toContain("per Texterkennung");
  }, 120_000);

  it("answers a question about a document with its chip, and the chip opens it", async () => {
    await page.evaluate(() => (window.location.hash = "#/chat"));
    const input = page.getByPlaceholder("Oder tippen … (Sprechen: Mikrofon-Button in der Mitte)");
    await input.fill("Bis wann läuft der Wartungsvertrag Projekt Orion?");
    await input.press("Enter");
    const chip = page.locator(".mv-thread .mv-context__document", { hasText: "orion.pdf" });
    await chip.waitFor({ timeout: 30_000 });
    const asked = ollama.chats.at(-1)!.messages.map((message) => message.content).join("\n");
    expect(asked).toContain("Der Wartungsvertrag endet am 31. Mai 2027.");

    await chip.click();
    await page.locator(".mv-document-detail").getByRole("heading", { name: "orion.pdf" }).waitFor();
    expect(await page.evaluate(() => window.location.hash)).toMatch(/^#\/brain\?tab=documents/);
  }, 60_000);

  it("shows a 40 MB file's progress while the page keeps running, and lists it", async () => {
    const large = textPdf(["Handbuch der Backstube", "Ofen 3 wird jeden Montag entkalkt."], 40 * 1024 * 1024);
    // Watched from the moment the page has the file: handing 40 MB over from the test's side
    // is the test's own cost.
    await page.evaluate(() => {
      const watch = { longest: 0, last: performance.now(), chosenAt: 0, listedAt: 0 };
      Object.assign(window, { timerWatch: watch });
      setInterval(() => {
        const now = performance.now();
        watch.longest = Math.max(watch.longest, now - watch.last);
        watch.last = now;
      }, 20);
      const chosen = () => {
        watch.longest = 0;
        watch.last = watch.chosenAt = performance.now();
      };
      document.querySelector(".mv-documents input[type=file]")!.addEventListener("change", chosen, { capture: true });
      new MutationObserver(() => {
        const line = [...document.querySelectorAll(".mv-documents__line")].find((p) => p.textContent?.includes("handbuch.pdf"));
        if (line && !watch.listedAt) watch.listedAt = performance.now();
      }).observe(document.querySelector(".mv-documents")!, { childList: true, subtree: true });
    });
    await page.locator(".mv-documents input[type=file]").setInputFiles({ name: "handbuch.pdf", mimeType: "application/pdf", buffer: large });
    await page.locator(".mv-documents__progress progress").waitFor();
    await statusLine("„handbuch.pdf\" ist gespeichert (40,0 MB)").waitFor({ timeout: 120_000 });
    await listed("handbuch.pdf").waitFor();
    const watch = await page.evaluate(() => (window as unknown as { timerWatch: { longest: number; chosenAt: number; listedAt: number } }).timerWatch);
    figures.upload40MbToListedMs = Math.round(watch.listedAt - watch.chosenAt);
    figures.upload40MbLongestTimerPauseMs = Math.round(watch.longest);
    const status = readFileSync(`/proc/${served.pid}/status`, "utf8");
    figures.programPeakResidentMb = Math.round(Number(/VmHWM:\s+(\d+) kB/.exec(status)?.[1] ?? 0) / 1024);
    writeFileSync(`${artifacts}documents-figures.json`, `${JSON.stringify(figures, null, 2)}\n`);
    console.log(JSON.stringify(figures));
    // The page's own work comes in slices: a frozen page would stop the timer for seconds.
    expect(figures.upload40MbLongestTimerPauseMs).toBeLessThan(1500);

    for (const [width, height] of [
      [1280, 800],
      [1920, 1080],
    ]) {
      await page.setViewportSize({ width, height });
      await page.screenshot({ path: `${artifacts}documents-${width}.png` });
    }
  }, 180_000);
});
