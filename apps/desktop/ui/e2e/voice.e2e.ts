import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { markGreetingsSeen } from "./greetings";
import { startOllamaDouble, type OllamaDouble } from "./ollamaDouble";
import { ok, startServe, type Served } from "./serve";

// The voice side on a PC without a sound server, as the served front end shows it: the wizard
// offers this PC's own voices (espeak-ng's), nothing is read aloud while no voice is chosen,
// with a voice one failed read-aloud pauses the rest under one German note, and the wake word
// says why its helper does not listen.

const installWakeModels = fileURLToPath(new URL("../../../../scripts/install-wake-models", import.meta.url));
const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const model = "llama3.2:3b";

let ollama: OllamaDouble;
let served: Served;
let chromium: OpenBrowser;
let page: Page;
const spoken: string[] = [];
const problems: string[] = [];

beforeAll(async () => {
  ollama = await startOllamaDouble([model], { tokens: ["Gern", " geschehen."], tokenDelayMs: 0 });
  served = await startServe({ MIREVAST_OLLAMA_URL: ollama.url, PULSE_SERVER: "unix:/nonexistent/mirevast/native" });
  const { body: settings } = await served.invoke("get_provider_settings");
  await ok(served, "save_provider_settings", { settings: { ...(settings as object), activeProvider: "ollama", ollamaModel: model } });
  mkdirSync(artifacts, { recursive: true });
  chromium = await openBrowser();
  page = await chromium.newPage(1280, 800);
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("request", (request) => request.url().endsWith("/ipc/speak_text") && spoken.push(request.postData() ?? ""));
  await markGreetingsSeen(page);
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
  await ollama?.close();
});

const input = () => page.getByPlaceholder("Oder tippen … (Sprechen: Mikrofon-Button in der Mitte)");

// Three questions, each answered before the next.
async function askThree() {
  for (const n of [1, 2, 3]) {
    await input().fill(`Frage ${n}`);
    await input().press("Enter");
    await page.locator(".mv-thread article.mv-bubble--assistant[data-message-id]").nth(n - 1).waitFor();
    await page.getByRole("button", { name: "Antwort stoppen" }).waitFor({ state: "detached" });
  }
  // What a read-aloud would say about itself arrives within this.
  await page.waitForTimeout(2500);
}

// The bell's entries of the voice side.
async function bellTexts(): Promise<string[]> {
  await page.getByRole("button", { name: /^Benachrichtigungen/ }).click();
  const panel = page.getByRole("region", { name: "Benachrichtigungen" });
  await panel.waitFor();
  const texts = await panel.locator("li").allTextContents();
  await page.getByRole("button", { name: /^Benachrichtigungen/ }).click();
  return texts.filter((text) => text.includes("Sprachausgabe:") || text.includes("Mikrofon:"));
}

async function identity(voiceId: string) {
  const { body } = await served.invoke("get_ai_identity");
  // As the wizard saves it: without a voice ("Ohne Stimme fortfahren"), or with one.
  await ok(served, "save_ai_identity", {
    identity: { ...(body as object), userGender: "female", assistantName: "Mira", voiceId, setupCompleted: true, voiceSetupRequired: voiceId === "" },
  });
}

// A new document each time: the frame reads the identity and the voice side afresh.
async function openChat() {
  await page.goto(served.address);
  await page.reload();
  await page.evaluate(() => (window.location.hash = "#/chat"));
  await input().waitFor();
}

describe("voice without a sound server", () => {
  it("offers this PC's own four voices in the wizard, each heard in its own preview", async () => {
    await page.goto(served.address);
    const wizard = page.locator(".mv-wizard");
    await wizard.getByRole("button", { name: "Weiblich" }).click();
    await wizard.getByRole("button", { name: "Weiter" }).click();
    await wizard.getByPlaceholder("Frei wählbar").fill("Mira");
    await wizard.getByRole("button", { name: "Weiter" }).click();
    for (const name of ["Männlich 1", "Männlich 2", "Weiblich 1", "Weiblich 2"]) {
      expect(await wizard.getByRole("button", { name: new RegExp(`^${name}`) }).isEnabled()).toBe(true);
    }
    expect(await wizard.getByText(/Dieser Build|Sprachdienst/).count()).toBe(0);
    expect(await wizard.getByRole("button", { name: "Ohne Stimme fortfahren" }).count()).toBe(0);
    const preview = page.waitForResponse((response) => response.url().endsWith("/ipc/preview_local_voice"));
    await wizard.getByRole("button", { name: "Hörprobe" }).nth(2).click();
    const answer = await preview;
    expect(answer.status()).toBe(200);
    expect(JSON.parse(answer.request().postData() ?? "{}")).toMatchObject({ voiceId: "female_1" });
  });

  it("reads nothing aloud without a voice, and with one pauses after the first attempt under one German note", async () => {
    await identity("");
    await openChat();
    await askThree();
    expect(spoken).toEqual([]);
    expect(await bellTexts()).toEqual([]);

    await identity("female_1");
    await openChat();
    await askThree();
    expect(spoken).toHaveLength(1);
    const notes = await bellTexts();
    expect(notes).toHaveLength(1);
    expect(notes[0]).toContain("Sprachausgabe: Kein Audiodienst: PipeWire oder PulseAudio antwortet nicht.");
    expect(notes[0]).not.toMatch(/refused|Connection/);
    expect(problems).toEqual([]);
  }, 120_000);

  it("says why Alt+Space cannot listen under the orb's buttons, over none of the conversation, and only on that page", async () => {
    await openChat();
    await askThree();
    await page.keyboard.press("Alt+Space");
    const notice = page.locator(".mv-chat__centre .mv-voice-notice");
    await notice.getByText("Für die Offline-Spracherkennung fehlt das Sprachmodell.", { exact: false }).waitFor();
    expect(await notice.textContent()).toContain("models/ggml-small.bin");
    const place = await page.evaluate(() => {
      const box = (element: Element) => element.getBoundingClientRect();
      const shown = box(document.querySelector(".mv-chat__centre .mv-voice-notice")!);
      const column = box(document.querySelector(".mv-chat__centre")!);
      const over = (other: DOMRect) => shown.left < other.right && shown.right > other.left && shown.top < other.bottom && shown.bottom > other.top;
      return {
        inColumn: shown.left >= column.left - 0.5 && shown.right <= column.right + 0.5 && shown.bottom <= column.bottom + 0.5,
        belowOrb: shown.top >= box(document.querySelector(".mv-chat__orb .mv-orb")!).bottom,
        overMessages: [...document.querySelectorAll(".mv-thread .mv-bubble")].filter((bubble) => over(box(bubble))).length,
      };
    });
    expect(place).toEqual({ inColumn: true, belowOrb: true, overMessages: 0 });
    await page.screenshot({ path: `${artifacts}voice-notice-chat.png` });

    await page.evaluate(() => (window.location.hash = "#/banking"));
    await page.locator(".mv-workspace__title", { hasText: "Banking" }).waitFor();
    expect(await page.locator(".mv-voice-notice").first().textContent()).toBe("");
    await page.getByText("Sprachmodus starten").first().waitFor();
    // Failed on this page, the voice mode says why under its buttons, whole in their column, and
    // still once a wider window has moved the buttons beside the orb.
    await page.getByRole("button", { name: "Sprachmodus" }).click();
    const workspaceNotice = page.locator(".mv-workspace .mv-voice-notice");
    await workspaceNotice.getByText("Sprachdienst ist in dieser Version nicht konfiguriert", { exact: false }).waitFor();
    for (const [width, height] of [
      [1280, 800],
      [1920, 1080],
    ]) {
      await page.setViewportSize({ width, height });
      await workspaceNotice.getByText("Sprachdienst ist in dieser Version nicht konfiguriert", { exact: false }).waitFor();
      const fit = await workspaceNotice.evaluate((shown) => {
        const box = shown.getBoundingClientRect();
        const column = shown.closest(".mv-voice")!.parentElement!.getBoundingClientRect();
        return { inColumn: box.left >= column.left - 0.5 && box.right <= column.right + 0.5, inWindow: box.right <= innerWidth && box.bottom <= innerHeight };
      });
      expect(fit, `${width}`).toEqual({ inColumn: true, inWindow: true });
      await page.screenshot({ path: `${artifacts}voice-notice-banking-${width}x${height}.png` });
    }
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.evaluate(() => (window.location.hash = "#/chat"));
    await input().waitFor();
    expect(await page.locator(".mv-chat__centre .mv-voice-notice").textContent()).toBe("");
    expect(problems).toEqual([]);
  }, 120_000);

  it("says under the orb why the wake word is not heard, not that it listens", async () => {
    execFileSync(installWakeModels, [join(served.home, "data", "com.kelmaro.app")]);
    await openChat();
    await page.getByRole("button", { name: "Aktivierungswort einschalten" }).click();
    const pill = page.locator(".mv-voice-pill--warning");
    await pill.waitFor({ timeout: 60_000 });
    expect(await pill.textContent()).toBe(
      "Aktivierungswort hört nicht: Kein Audiodienst. PipeWire oder PulseAudio antwortet nicht. Melde dich ab und wieder an oder starte den PC neu.",
    );
    expect(await page.getByText("Mirevast hört auf „Mirevast“").count()).toBe(0);
    expect(await page.getByText("Bereit — sag „Mirevast“", { exact: false }).count()).toBe(0);
    await page.screenshot({ path: `${artifacts}voice-pill.png` });
  }, 120_000);
});
