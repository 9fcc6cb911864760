import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { startHostedBackend, type HostedBackend } from "./hostedBackend";
import { answerWithLocalModel, startOllamaDouble, type OllamaDouble } from "./ollamaDouble";
import { ok, startServe, type Served } from "./serve";

// The chat across a change of account: signed out the local model answers, signed in the hosted
// chat of the loopback backend; each account sees only its own thread, also when the account
// changes elsewhere while the chat and another tab stay open.
const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const organization = "3e4f5a6b-7c8d-4e9f-8a0b-1c2d3e4f5a6b";
const user = { email: "bea@example.test", password: "bea-backstube-1" };
const seed = {
  serve: ["identity", "trading"],
  organizations: [{ id: organization, name: "Backstube Bea" }],
  users: [{ ...user, id: "9f8e7d6c-5b4a-4c3d-9e2f-1a0b9c8d7e6f", memberships: [{ organization_id: organization, role: "owner" }] }],
  ai_chat: [{ text: "Im Konto: Die Teigmaschine ist bestellt." }],
};
const model = "llama3.2:3b";
const localAnswer = "Lokal: Der Ofen ist vorgeheizt.";
const cloudAnswer = "Im Konto: Die Teigmaschine ist bestellt.";

let ollama: OllamaDouble;
let hosted: HostedBackend;
let served: Served;
let chromium: OpenBrowser;
let page: Page;
let other: Page;
const problems: string[] = [];

beforeAll(async () => {
  ollama = await startOllamaDouble([model], { tokens: ["Lokal:", " Der Ofen ist vorgeheizt."], tokenDelayMs: 0 });
  served = await startServe({ MIREVAST_OLLAMA_URL: ollama.url, MIREVAST_CREDENTIAL_SCOPE: `e2e-chat-account-${process.pid}` });
  hosted = await startHostedBackend(served.home, seed);
  await completeIdentity(served);
  await answerWithLocalModel(served, model);
  await ok(served, "save_cloud_settings", {
    cloudSettings: { enabled: true, supabaseUrl: hosted.url, supabaseAnonKey: hosted.publishableKey, functionsBaseUrl: `${hosted.url}/functions/v1` },
  });
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
  page = await chromium.newPage(1280, 800);
  page.on("pageerror", (error) => problems.push(error.message));
  await markGreetingsSeen(page);
  await page.goto(served.address);
  other = await chromium.newPage(1280, 800);
  other.on("pageerror", (error) => problems.push(error.message));
  await markGreetingsSeen(other);
  await other.goto(served.address);
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
  await hosted?.stop();
  await ollama?.close();
});

const thread = () => page.locator(".mv-thread");
const input = () => page.getByRole("textbox", { name: "Nachricht" });
const errors = () => page.locator(".mv-bubble--error");

async function openChat() {
  await page.evaluate(() => (window.location.hash = "#/chat"));
  await input().waitFor();
}

// Asks, and waits for the turn to end with one more stored answer.
async function ask(question: string, answer: string) {
  const answers = thread().locator("article.mv-bubble--assistant", { hasText: answer });
  const before = await answers.count();
  await input().fill(question);
  await input().press("Enter");
  await answers.nth(before).waitFor();
  await page.waitForFunction(() => !(document.querySelector(".mv-chat-input__field") as HTMLTextAreaElement).disabled);
}

// Quarter-hour candles of one day, as a price file holds them.
function candles(count: number): string {
  const at = (i: number) => `2024-06-15 ${String(8 + Math.floor(i / 4)).padStart(2, "0")}:${String((i % 4) * 15).padStart(2, "0")}`;
  return ["datum,open,high,low,close", ...Array.from({ length: count }, (_, i) => `${at(i)},1.1,1.2,1.0,1.15`)].join("\n") + "\n";
}

// Whether the bell lists the warning of a lost session.
async function warnsOfLostSession(): Promise<boolean> {
  await page.getByRole("button", { name: /^Benachrichtigungen/ }).click();
  const panel = page.getByRole("region", { name: "Benachrichtigungen" });
  await panel.waitFor();
  const warns = (await panel.getByText("Cloud-Modus aktiv, aber nicht angemeldet", { exact: false }).count()) > 0;
  await page.keyboard.press("Escape");
  await panel.waitFor({ state: "detached" });
  return warns;
}

async function cloudCard() {
  await page.evaluate(() => (window.location.hash = "#/settings"));
  await page.locator(".mv-settings__category", { hasText: "Cloud-Verbindung" }).click();
  return page.locator(".mv-card").filter({ has: page.locator(".mv-settings-card__title", { hasText: "Cloud-Status" }) });
}

async function signIn() {
  const card = await cloudCard();
  await card.getByLabel("E-Mail").fill(user.email);
  await card.getByLabel("Passwort").fill(user.password);
  await card.getByRole("button", { name: "Anmelden" }).click();
  await card.getByText(`Angemeldet als ${user.email}`).waitFor();
}

async function signOut() {
  const card = await cloudCard();
  await card.getByRole("button", { name: "Abmelden" }).click();
  await card.getByText("Nicht angemeldet").waitFor();
}

describe("the chat across accounts", () => {
  it("answers signed out, signed in and signed out again, each account in its own thread", async () => {
    await openChat();
    await ask("Ist der Ofen an?", localAnswer);

    await signIn();
    await openChat();
    expect(await thread().getByText("Ist der Ofen an?").count()).toBe(0);
    await ask("Ist die Teigmaschine bestellt?", cloudAnswer);
    expect(await errors().count()).toBe(0);
    await page.screenshot({ path: `${artifacts}chat-account-cloud.png` });

    await signOut();
    await openChat();
    await thread().getByText(localAnswer).first().waitFor();
    expect(await thread().getByText(cloudAnswer).count()).toBe(0);
    expect(await thread().getByText("Ist die Teigmaschine bestellt?").count()).toBe(0);
    await ask("Und die Brötchen?", localAnswer);
    expect(await thread().getByText("Und die Brötchen?").count()).toBe(1);
    expect(await errors().count()).toBe(0);
    // Signed out on purpose: nothing to warn of.
    expect(await warnsOfLostSession()).toBe(false);
    await page.screenshot({ path: `${artifacts}chat-account-signed-out.png` });
    expect(problems).toEqual([]);
  });

  it("follows a sign-in and a sign-out made elsewhere in the chat and in a tab open all along", async () => {
    await openChat();
    await other.evaluate(() => (window.location.hash = "#/trading"));
    await other.locator(".mv-workspace__title", { hasText: "Trading Analytics" }).waitFor();
    await other.getByText("Kein Konto verbunden").waitFor();

    // As another tab, the browser's sign-in link or a dropped session would: through the
    // program's commands, not through these pages.
    await ok(served, "cloud_login", user);
    await page.locator(".mv-account__email", { hasText: user.email }).waitFor();
    await expect.poll(() => thread().getByText(localAnswer).count()).toBe(0);
    await ask("Was ist mit der Teigmaschine?", cloudAnswer);
    expect(await errors().count()).toBe(0);
    expect(await page.getByRole("button", { name: "Erneut versuchen" }).count()).toBe(0);

    await other.locator(".mv-account__email", { hasText: user.email }).waitFor();
    await other.getByPlaceholder("EURUSD").fill("ES");
    const prices = join(served.home, "es.csv");
    writeFileSync(prices, candles(40));
    const chooser = other.waitForEvent("filechooser");
    await other.getByRole("button", { name: "Kursdaten (CSV) importieren" }).click();
    await (await chooser).setFiles(prices);
    await other.getByText("40 Kerzen importiert.").waitFor();

    await ok(served, "cloud_logout");
    await page.getByText("Kein Konto verbunden").waitFor();
    await expect.poll(() => thread().getByText(cloudAnswer).count()).toBe(0);
    await ask("Und der Ofen?", localAnswer);
    expect(await errors().count()).toBe(0);
    expect(await page.getByRole("button", { name: "Erneut versuchen" }).count()).toBe(0);
    await other.getByText("Kein Konto verbunden").waitFor();
    await page.screenshot({ path: `${artifacts}chat-account-elsewhere.png` });
    expect(problems).toEqual([]);
  });
});
