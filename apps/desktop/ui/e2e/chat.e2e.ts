import { mkdirSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page, Request } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { rendererCpuSeconds } from "./processCpu";
import { median, scriptSizes } from "./figures";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { answerWithLocalModel, startOllamaDouble, type OllamaDouble } from "./ollamaDouble";
import { probe } from "./pageFit";
import { startServe, type Served } from "./serve";
import { settled, watchSettling } from "./settle";

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const dist = fileURLToPath(new URL("../../dist/", import.meta.url));
const model = "llama3.2:3b";

let ollama: OllamaDouble;
let served: Served;
let chromium: OpenBrowser;
let page: Page;
const figures: Record<string, unknown> = {};
const problems: string[] = [];
// Commands the back end refused, by path; the browser logs each as a failed resource too.
const refused: string[] = [];
const spoken: unknown[] = [];

beforeAll(async () => {
  ollama = await startOllamaDouble([model], { tokens: ["Hallo", " Welt"], tokenDelayMs: 1200 });
  served = await startServe({ MIREVAST_OLLAMA_URL: ollama.url });
  await completeIdentity(served);
  await answerWithLocalModel(served, model);
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
  page = await chromium.newPage(1400, 900);
  await page.addInitScript(watchSettling);
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("console", (message) => {
    if (message.type() === "error" && !message.text().startsWith("Failed to load resource")) problems.push(message.text());
  });
  page.on("request", (request) => request.url().endsWith("/ipc/speak_text") && spoken.push(bodyOf(request)));
  page.on("response", (response) => response.status() >= 400 && refused.push(new URL(response.url()).pathname));
  await markGreetingsSeen(page);
  await page.goto(served.address);
  await page.evaluate(() => (window.location.hash = "#/chat"));
  await page.getByPlaceholder("Oder tippen … (Sprechen: Mikrofon-Button in der Mitte)").waitFor();
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
  await ollama?.close();
});

const input = () => page.getByPlaceholder("Oder tippen … (Sprechen: Mikrofon-Button in der Mitte)");
const answers = () => page.locator(".mv-thread .mv-bubble--assistant");
const bodyOf = (request: Request) => JSON.parse(request.postData() ?? "{}") as Record<string, unknown>;

// The boxes that cut the orb's glow off, and what stands wrong around the orb and the send
// button; the window test asks the same.
const glowProbe = probe("glowCutBy.js");
const glowCutBy = () => glowProbe(page);
const layoutProbe = probe("chatLayoutFaults.js");
const layoutFaults = () => layoutProbe(page);
const threadProbe = probe("chatThreadFaults.js");
const threadFaults = () => threadProbe(page);

// A new size, and the page's answer to it: the orb's column measures itself on the frame after
// the change and may change its class from that, which a loaded machine can take long to draw.
async function resizeTo(width: number, height: number) {
  await page.setViewportSize({ width, height });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await settled(page);
}

async function send(text: string) {
  await input().fill(text);
  await input().press("Enter");
}

describe("the chat page in the served front end", () => {
  it("streams the answer token by token, stores it and lists the conversation under today", async () => {
    await page.screenshot({ path: `${artifacts}chat-empty.png` });
    expect(await page.getByText("Lokaler Modus – deine Gespräche verlassen diesen PC nicht.").count()).toBe(1);
    // Every text the streaming bubble shows, in order, however briefly.
    await page.evaluate(() => {
      const seen: string[] = [];
      Object.assign(window, { streamSeen: seen });
      const side = document.querySelector(".mv-thread") as HTMLElement;
      new MutationObserver(() => {
        const text = side.querySelector("div.mv-bubble:not(.mv-bubble--thinking) .mv-bubble__body")?.textContent ?? "";
        if (text && seen.at(-1) !== text) seen.push(text);
      }).observe(side, { childList: true, subtree: true, characterData: true });
    });
    const sent = page.waitForRequest((r) => r.url().endsWith("/ipc/send_message"));
    await send("Hallo");
    await page.locator(".mv-thread .mv-bubble--user").getByText("Hallo", { exact: true }).waitFor();
    expect(bodyOf(await sent)).toMatchObject({ content: "Hallo", inputMode: "text", module: "chat", conversationId: null });

    await answers().getByText("Hallo Welt").waitFor();
    await page.screenshot({ path: `${artifacts}chat-streamed.png` });
    await page.locator(".mv-thread article.mv-bubble--assistant[data-message-id]").filter({ hasText: "Hallo Welt" }).waitFor();
    // Auto-speak is on by default: the answer is read aloud (which fails here for want of a
    // sound server).
    await expect.poll(() => spoken, { timeout: 15_000 }).toEqual([expect.objectContaining({ text: "Hallo Welt" })]);
    // Without a sound output the failed read-aloud leaves the chat and the island as they were.
    await page.waitForTimeout(2500);
    expect(await page.getByText("Es gab ein Problem", { exact: false }).count()).toBe(0);
    expect(await page.locator(".mv-bubble--error").count()).toBe(0);
    // The first token stood alone before the second arrived.
    expect(await page.evaluate(() => (window as unknown as { streamSeen: string[] }).streamSeen)).toEqual(["Hallo", "Hallo Welt"]);
    await page.getByRole("button", { name: "Antwort stoppen" }).waitFor({ state: "detached" });

    await page.getByRole("button", { name: "Verlauf & Unterhaltungen" }).click();
    const history = page.getByRole("navigation", { name: "Unterhaltungen" });
    await history.getByRole("heading", { name: "Heute" }).waitFor();
    await history.getByText("1 Unterhaltung", { exact: true }).waitFor();
    await page.screenshot({ path: `${artifacts}chat-history.png` });

    await page.reload();
    await page.getByRole("button", { name: "Verlauf & Unterhaltungen" }).click();
    await page.getByRole("navigation", { name: "Unterhaltungen" }).getByRole("heading", { name: "Heute" }).waitFor();
    await page.getByRole("navigation", { name: "Unterhaltungen" }).locator(".mv-conversation__open").first().click();
    await page.locator(".mv-chat__history").getByText("Hallo Welt").waitFor();
    await page.getByRole("button", { name: "Verlauf ausblenden" }).click();
    await page.screenshot({ path: `${artifacts}chat-after-history.png` });
    expect(problems).toEqual([]);
    expect(new Set(refused)).toEqual(new Set(["/ipc/speak_text"]));
  });

  it("stops a slow answer, keeps the partial text and cancels the turn's generation", async () => {
    ollama.plan.tokens = ["Eins", " zwei", " drei", " vier", " fünf", " sechs", " sieben", " acht", " neun", " zehn", " elf", " zwölf"];
    ollama.plan.tokenDelayMs = 700;
    const sent = page.waitForRequest((r) => r.url().endsWith("/ipc/send_message"));
    await send("Zähl langsam");
    const generationId = bodyOf(await sent).generationId;
    await answers().getByText("Eins zwei").waitFor();
    const cancelled = page.waitForRequest((r) => r.url().endsWith("/ipc/cancel_generation"));
    await page.getByRole("button", { name: "Antwort stoppen" }).click();
    expect(bodyOf(await cancelled)).toEqual({ generationId });
    await page.getByRole("button", { name: "Antwort stoppen" }).waitFor({ state: "detached" });
    // The partial answer stays; what was still on its way when the stop came is shown too, and
    // then the stored message takes the streamed text's place, word for word.
    expect(await input().isEnabled()).toBe(true);
    const stored = page.locator(".mv-thread article.mv-bubble--assistant[data-message-id]").last();
    await expect.poll(async () => (await stored.textContent()) ?? "", { timeout: 10_000 }).toContain("Eins zwei");
    const shown = (await stored.locator(".mv-bubble__body").innerText()).trim();
    await page.waitForTimeout(2000);
    expect((await stored.locator(".mv-bubble__body").innerText()).trim()).toBe(shown);
    expect(shown).not.toContain("zwölf");
    const { body: conversations } = await served.invoke("list_conversations");
    const { body: messages } = await served.invoke("get_conversation_messages", { conversationId: (conversations as { id: number }[])[0].id });
    const last = (messages as { role: string; content: string }[]).filter((message) => message.role === "assistant").at(-1);
    expect(last?.content.trim()).toBe(shown);
  });

  it("reports its figures", async () => {
    // The renderer's CPU share while nothing streams and no voice runs.
    await page.waitForTimeout(1000);
    const idleFrom = rendererCpuSeconds();
    await page.waitForTimeout(5000);
    figures.idleRendererCpuShare = Math.round(((rendererCpuSeconds() - idleFrom) / 5) * 1000) / 1000;

    // Frames of the orb while an answer streams: every drawn frame starts by clearing the canvas.
    ollama.plan.tokens = Array.from({ length: 12 }, (_, index) => ` Wort${index}`);
    ollama.plan.tokenDelayMs = 300;
    await page.evaluate(() => {
      const counter = { frames: 0 };
      Object.assign(window, { orbFrames: counter });
      const clear = CanvasRenderingContext2D.prototype.clearRect;
      CanvasRenderingContext2D.prototype.clearRect = function (...args) {
        if (this.canvas.classList.contains("mv-orb__canvas")) counter.frames += 1;
        return clear.apply(this, args);
      };
    });
    await send("Erzähl was");
    await answers().getByText("Wort1").waitFor();
    const framesBefore = await page.evaluate(() => (window as unknown as { orbFrames: { frames: number } }).orbFrames.frames);
    await page.waitForTimeout(2000);
    const framesAfter = await page.evaluate(() => (window as unknown as { orbFrames: { frames: number } }).orbFrames.frames);
    figures.orbFpsWhileStreaming = Math.round((framesAfter - framesBefore) / 2);
    await page.getByRole("button", { name: "Antwort stoppen" }).waitFor({ state: "detached", timeout: 30_000 });

    // Enter to the first token painted, with an instant model; every turn answers its own word.
    ollama.plan.tokenDelayMs = 0;
    const timings: number[] = [];
    for (let turn = 0; turn < 20; turn += 1) {
      const word = `Antwort${turn}`;
      ollama.plan.tokens = [word, " da"];
      await input().fill(`Frage ${turn}`);
      const elapsed = page.evaluate(
        (expected) =>
          new Promise<number>((resolve) => {
            let pressed = 0;
            window.addEventListener("keydown", (event) => event.key === "Enter" && (pressed = performance.now()), { once: true, capture: true });
            const side = document.querySelector(".mv-thread") as HTMLElement;
            const observer = new MutationObserver(() => {
              if (!side.textContent?.includes(expected)) return;
              observer.disconnect();
              requestAnimationFrame(() => resolve(performance.now() - pressed));
            });
            observer.observe(side, { childList: true, subtree: true, characterData: true });
          }),
        word,
      );
      await input().press("Enter");
      timings.push(await elapsed);
      await page.getByRole("button", { name: "Antwort stoppen" }).waitFor({ state: "detached" });
      await page.waitForFunction(() => !(document.querySelector(".mv-chat-input__field") as HTMLTextAreaElement).disabled);
    }
    figures.enterToFirstTokenMsMedian = Math.round(median(timings) * 10) / 10;
    figures.enterToFirstTokenMs = timings.map((ms) => Math.round(ms));

    const [main, ...chunks] = scriptSizes(dist);
    const chatChunk = chunks.find((chunk) => chunk.name.startsWith("ChatPage-"));
    figures.mainModule = main;
    figures.chatChunk = chatChunk ?? null;
    writeFileSync(`${artifacts}chat-figures.json`, `${JSON.stringify(figures, null, 2)}\n`);
    console.log(JSON.stringify(figures));
    expect(chatChunk).toBeDefined();
    expect(figures.orbFpsWhileStreaming).toBeGreaterThan(0);
  }, 180_000);

  it("sets each answer below its question, the questions in a column wide enough to read", async () => {
    ollama.plan.tokens = ["Die Umsatzsteuer-Voranmeldung", " für März ist fällig am zehnten April; drei Rechnungen sind noch offen."];
    ollama.plan.tokenDelayMs = 0;
    for (const question of [
      "Wie hoch ist meine Umsatzsteuer-Voranmeldung für den März, und welche Rechnungen der Bäckerei am Marktplatz sind dabei noch nicht bezahlt?",
      "Kannst du mir die Lieferantenrechnungen von Mühlenbetrieb Hoffmann zeigen?",
    ]) {
      await send(question);
      await page.getByRole("button", { name: "Antwort stoppen" }).waitFor({ state: "detached" });
      await page.waitForFunction(() => !(document.querySelector(".mv-chat-input__field") as HTMLTextAreaElement).disabled);
    }
    for (const [width, height] of [
      [1200, 800],
      [1280, 800],
      [1600, 900],
      [1920, 1080],
      [900, 800],
    ]) {
      await resizeTo(width, height);
      expect(await threadFaults(), `${width}×${height}`).toEqual([]);
      await page.screenshot({ path: `${artifacts}chat-thread-${width}x${height}.png` });
    }
    await page.setViewportSize({ width: 1400, height: 900 });
  });

  it("offers to ask again under an answer that broke off, and then shows the question once with its whole answer", async () => {
    const question = "Welche Rechnungen sind im März noch offen?";
    const userCount = async () => {
      const { body: conversations } = await served.invoke("list_conversations");
      const { body } = await served.invoke("get_conversation_messages", { conversationId: (conversations as { id: number }[])[0].id });
      return (body as { role: string; content: string }[]).filter((message) => message.role === "user" && message.content === question).length;
    };
    ollama.plan.tokens = ["Offen sind", " die Rechnungen an"];
    ollama.plan.cutOff = true;
    await send(question);
    await answers().last().getByText("Diese Antwort wurde unterbrochen und ist unvollständig.", { exact: false }).waitFor();
    const again = page.locator(".mv-thread").getByRole("button", { name: "Erneut versuchen" });
    await again.waitFor();

    ollama.plan.tokens = ["Offen sind", " die Rechnungen an das Café Sonnenschein."];
    ollama.plan.cutOff = false;
    await again.click();
    await answers().last().getByText("Offen sind die Rechnungen an das Café Sonnenschein.").waitFor();
    await page.getByRole("button", { name: "Antwort stoppen" }).waitFor({ state: "detached" });
    await expect.poll(() => page.locator(".mv-thread .mv-bubble--user", { hasText: question }).count()).toBe(1);
    expect(await page.locator(".mv-thread").getByText("unterbrochen und ist unvollständig", { exact: false }).count()).toBe(0);
    expect(await again.count()).toBe(0);
    expect(await userCount()).toBe(1);
    // The model was asked the question again without the broken answer.
    const asked = ollama.chats.at(-1)?.messages ?? [];
    expect(asked.at(-1)).toMatchObject({ role: "user", content: question });
    expect(asked.some((message) => message.role === "assistant" && message.content.startsWith("Offen sind"))).toBe(false);
  }, 120_000);

  it("keeps the input inside the window with 40 exchanges, also with the history open", async () => {
    const { body: conversations } = await served.invoke("list_conversations");
    const conversationId = (conversations as { id: number }[])[0].id;
    const exchanges = async () => {
      const { body } = await served.invoke("get_conversation_messages", { conversationId });
      return (body as { role: string }[]).filter((message) => message.role === "user").length;
    };
    ollama.plan.tokens = ["Gern", " geschehen, das ist eine etwas längere Antwort, damit die Spalte sich füllt."];
    for (let turn = await exchanges(); turn < 40; turn += 1) {
      await send(`Noch eine Frage ${turn}`);
      await page.getByRole("button", { name: "Antwort stoppen" }).waitFor({ state: "detached" });
      await page.waitForFunction(() => !(document.querySelector(".mv-chat-input__field") as HTMLTextAreaElement).disabled);
    }
    expect(await exchanges()).toBeGreaterThanOrEqual(40);

    const inside = async () =>
      page.evaluate(() => {
        const field = document.querySelector(".mv-chat-input__field")!.getBoundingClientRect();
        const main = document.querySelector(".mv-main")!;
        const answers = document.querySelector(".mv-thread__scroll")!;
        return {
          input: field.top >= 0 && field.bottom <= window.innerHeight && field.left >= 0 && field.right <= window.innerWidth,
          pageFits: main.scrollHeight <= main.clientHeight + 1,
          // The answers scroll inside their column, which ends inside the window.
          answersScrollInside: answers.scrollHeight > answers.clientHeight && answers.getBoundingClientRect().bottom <= window.innerHeight,
        };
      });
    const history = page.getByRole("button", { name: "Verlauf & Unterhaltungen" });
    for (const [width, height] of [
      [1280, 800],
      [1920, 1080],
    ]) {
      await resizeTo(width, height);
      expect(await inside(), `${width}×${height}`).toEqual({ input: true, pageFits: true, answersScrollInside: true });
      expect(await glowCutBy(), `${width}×${height}`).toEqual([]);
      expect(await layoutFaults(), `${width}×${height}`).toEqual([]);
      expect(await threadFaults(), `${width}×${height}`).toEqual([]);
      await page.screenshot({ path: `${artifacts}chat-40-${width}.png` });
      await history.click();
      await page.getByRole("navigation", { name: "Unterhaltungen" }).waitFor();
      // The open history holds the conversation; beside it the orb's column is not covered.
      expect(await inside(), `${width}×${height}, history open`).toMatchObject({ input: true, pageFits: true });
      expect(await layoutFaults(), `${width}×${height}, history open`).toEqual([]);
      const covered = await page.evaluate(() => {
        const status = document.querySelector(".mv-chat__centre")!.getBoundingClientRect();
        return status.right > document.querySelector(".mv-chat__history")!.getBoundingClientRect().left;
      });
      expect(covered, `${width}×${height}, history open`).toBe(false);
      await page.screenshot({ path: `${artifacts}chat-40-history-${width}.png` });
      await page.getByRole("button", { name: "Verlauf ausblenden" }).click();
    }
    // One column: the page scrolls, the glow still shows whole, and the input stays clear of
    // the fullscreen button; the open history leaves the orb its room, down to the smallest
    // window.
    for (const [width, height] of [
      [900, 800],
      [900, 600],
    ]) {
      await resizeTo(width, height);
      expect(await glowCutBy(), `${width}×${height}`).toEqual([]);
      expect(await layoutFaults(), `${width}×${height}`).toEqual([]);
      await page.screenshot({ path: `${artifacts}chat-40-${width}x${height}.png` });
      await history.click();
      await page.getByRole("navigation", { name: "Unterhaltungen" }).waitFor();
      expect(await layoutFaults(), `${width}×${height}, history open`).toEqual([]);
      await page.screenshot({ path: `${artifacts}chat-40-history-${width}x${height}.png` });
      await page.getByRole("button", { name: "Verlauf ausblenden" }).click();
    }
    // Low: the orb gives way, down to its smallest size by the window, the voice buttons below it
    // stay whole and its glow shows whole. Lower still, the column scrolls and ends above the input.
    const column = () =>
      page.evaluate(() => {
        const centre = document.querySelector(".mv-chat__centre")!;
        const room = centre.getBoundingClientRect();
        const buttons = centre.querySelector(".mv-voice-controls")!.getBoundingClientRect();
        return {
          scrolls: getComputedStyle(centre).overflowY === "auto" && centre.scrollHeight > centre.clientHeight,
          buttonsWhole: buttons.top >= room.top && buttons.bottom <= room.bottom,
          aboveInput: room.bottom <= document.querySelector(".mv-chat-input")!.getBoundingClientRect().top,
          orb: Math.round(centre.querySelector(".mv-orb__canvas")!.getBoundingClientRect().width),
        };
      });
    await resizeTo(1280, 680);
    expect(await column()).toMatchObject({ scrolls: false, buttonsWhole: true, aboveInput: true });
    expect((await column()).orb).toBeGreaterThanOrEqual(190);
    expect(await glowCutBy(), "low").toEqual([]);
    await page.screenshot({ path: `${artifacts}chat-40-low.png` });
    await resizeTo(1280, 480);
    expect(await column()).toMatchObject({ scrolls: true, aboveInput: true, orb: 190 });
    await page.screenshot({ path: `${artifacts}chat-40-squeezed.png` });
    await page.setViewportSize({ width: 1400, height: 900 });
  }, 180_000);

  it("says within two seconds that the model died in the middle of an answer and that it is back, and offers the retry with the history open", async () => {
    const island = page.locator(".mv-island__label");
    const within = async (text: RegExp) => {
      const from = Date.now();
      await island.filter({ hasText: text }).waitFor({ timeout: 10_000 });
      return Date.now() - from;
    };
    await island.filter({ hasText: / bereit$/ }).waitFor();
    ollama.plan.tokens = ["Eins", " zwei", " drei", " vier", " fünf", " sechs"];
    ollama.plan.tokenDelayMs = 700;
    await send("Zähl bis sechs");
    await answers().getByText("Eins zwei").waitFor();
    await ollama.kill();
    const gone = await within(/KI nicht erreichbar$/);
    expect(gone).toBeLessThanOrEqual(2000);
    await page.getByRole("button", { name: "Antwort stoppen" }).waitFor({ state: "detached" });

    // Asked while the model is gone, the answer fails; its retry stands in the open history.
    await send("Und jetzt?");
    await page.locator(".mv-bubble--error").waitFor();
    let back = 0;
    const historyRetry = page.locator(".mv-chat__history").getByRole("button", { name: "Erneut versuchen" });
    for (const [width, height] of [
      [1280, 800],
      [1920, 1080],
    ]) {
      await resizeTo(width, height);
      await page.getByRole("button", { name: "Verlauf & Unterhaltungen" }).click();
      await historyRetry.waitFor();
      const box = await historyRetry.boundingBox();
      expect(box && box.width > 0 && box.height > 0, `${width}×${height}`).toBe(true);
      await page.screenshot({ path: `${artifacts}chat-retry-history-${width}.png` });
      if (width === 1920) {
        await ollama.revive();
        back = await within(/ bereit$/);
        expect(back).toBeLessThanOrEqual(2000);
        ollama.plan.tokens = ["Jetzt", " wieder da."];
        ollama.plan.tokenDelayMs = 0;
      }
      // Clicked where the user sees it: at 1,280 px it fails again, at 1,920 px it is answered.
      const sent = page.waitForRequest((r) => r.url().endsWith("/ipc/send_message"));
      await historyRetry.click();
      expect(bodyOf(await sent)).toMatchObject({ content: "Und jetzt?" });
      if (width === 1280) await historyRetry.waitFor();
      else await page.locator(".mv-chat__history").getByText("Jetzt wieder da.").waitFor();
      await page.getByRole("button", { name: "Verlauf ausblenden" }).click();
    }
    console.log(JSON.stringify({ modelGoneShownAfterMs: gone, modelBackShownAfterMs: back }));
    await page.setViewportSize({ width: 1400, height: 900 });
  }, 120_000);
});
