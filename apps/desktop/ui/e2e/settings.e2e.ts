import { execFile } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import type { Dialog, Download, Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { startHostedBackend, type HostedBackend } from "./hostedBackend";
import { startOllamaDouble, type OllamaDouble } from "./ollamaDouble";
import { ok, startServe, type Served } from "./serve";
import { dragFileOver } from "./dropFile";

// One run of the program, one browser and one page walk through the settings in order: the
// first start's greetings, the keys, the local model server, the persona, memories, backups,
// then the cloud (signing in changes whose memories are shown, so it comes last).

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const scope = `e2e-settings-${process.pid}`;
const models = ["llama3.1:8b", "qwen2.5:7b"];
const seed = {
  serve: ["identity", "migration"],
  operators: { emails: ["demo@mirevast.test"], members: 60 },
  organizations: [
    { id: "7d1f0c52-3b8e-4a51-9e0d-5c2b1a7f4e10", name: "Demo GmbH" },
    { id: "0b6e4c1d-2a9f-4d3e-8c5b-7a1f2e3d4c5b", name: "Kim Keramik" },
  ],
  users: [
    {
      email: "demo@mirevast.test",
      password: "mirevast-demo",
      id: "2f6b9a14-8c3d-4e7f-a1b2-93c4d5e6f708",
      memberships: [{ organization_id: "7d1f0c52-3b8e-4a51-9e0d-5c2b1a7f4e10", role: "owner" }],
    },
    {
      email: "kim@example.test",
      password: "kim-keramik-1",
      id: "5a4b3c2d-1e0f-4a9b-8c7d-6e5f4a3b2c1d",
      memberships: [{ organization_id: "0b6e4c1d-2a9f-4d3e-8c5b-7a1f2e3d4c5b", role: "owner" }],
    },
  ],
};

let ollama: OllamaDouble;
let hosted: HostedBackend;
let served: Served;
let chromium: OpenBrowser;
let page: Page;

beforeAll(async () => {
  ollama = await startOllamaDouble(models);
  served = await startServe({ MIREVAST_OLLAMA_URL: ollama.url, MIREVAST_CREDENTIAL_SCOPE: scope });
  hosted = await startHostedBackend(served.home, seed);
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
  await hosted?.stop();
  await ollama?.close();
});

// Records when the splash appeared and when it began to leave, in the page's clock.
async function watchSplash(target: Page): Promise<void> {
  await target.addInitScript(() => {
    const marks: { shown?: number; left?: number } = {};
    Object.assign(window, { splashMarks: marks });
    new MutationObserver(() => {
      const splash = document.querySelector(".mv-splash");
      if (splash && marks.shown === undefined) marks.shown = performance.now();
      if (splash?.classList.contains("mv-splash--leaving") && marks.left === undefined) marks.left = performance.now();
    }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ["class"] });
  });
}

async function splashStay(target: Page): Promise<number> {
  const marks = await target.waitForFunction(() => {
    const { shown, left } = (window as unknown as { splashMarks: { shown?: number; left?: number } }).splashMarks;
    return shown !== undefined && left !== undefined ? left - shown : null;
  }, null, { timeout: 15_000 });
  return (await marks.jsonValue()) as number;
}

const category = async (label: string) => {
  await page.locator(".mv-settings__category", { hasText: label }).click();
  await page.locator("#mv-settings-category", { hasText: label }).waitFor();
};
const card = (title: string): Locator =>
  page.locator(".mv-card").filter({ has: page.locator(".mv-settings-card__title", { hasText: title }) });
// The page scrolls inside the frame: the window is made as tall as the section for the picture.
async function shoot(name: string): Promise<void> {
  const height = await page.evaluate(() => document.querySelector(".mv-main")?.scrollHeight ?? 900);
  await page.setViewportSize({ width: 1280, height: Math.min(Math.max(height, 900), 4000) });
  await page.screenshot({ path: `${artifacts}settings-${name}.png` });
  await page.setViewportSize({ width: 1280, height: 900 });
}
const chat = (content: string) => served.invoke("send_message", { channel: 1, content });

// What another device of the account does when the chat learns something unconfirmed.
async function rememberOnAnotherDevice(email: string, password: string, content: string): Promise<void> {
  const headers = { apikey: hosted.publishableKey, "Content-Type": "application/json" };
  const signIn = await fetch(`${hosted.url}/auth/v1/token?grant_type=password`, {
    method: "POST",
    headers,
    body: JSON.stringify({ email, password }),
  });
  const { access_token: token } = (await signIn.json()) as { access_token: string };
  const created = await fetch(`${hosted.url}/functions/v1/memory`, {
    method: "POST",
    headers: { ...headers, Authorization: `Bearer ${token}` },
    body: JSON.stringify({ action: "create", type: "preference", content, source: "chat", explicit: false }),
  });
  expect(created.status).toBe(200);
}

// Every file below `folder` that holds `text`.
function filesHolding(folder: string, text: string): string[] {
  const found: string[] = [];
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    const info = statSync(path);
    if (info.isDirectory()) found.push(...filesHolding(path, text));
    else if (info.isFile() && readFileSync(path).includes(text)) found.push(path);
  }
  return found;
}

describe("the settings in the browser", () => {
  it("greets a first start: the splash waits for its tasks, the tour, then the wizard with one of this PC's voices", async () => {
    page = await chromium.newPage(1280, 900);
    const problems: string[] = [];
    page.on("pageerror", (error) => problems.push(error.message));
    await watchSplash(page);
    await page.route("**/ipc/get_general_settings", async (route) => {
      await new Promise((resolve) => setTimeout(resolve, 1000));
      await route.continue();
    });
    await page.goto(served.address);
    const stay = await splashStay(page);
    expect(stay).toBeGreaterThanOrEqual(4200);
    expect(stay).toBeLessThan(9000);
    await page.unroute("**/ipc/get_general_settings");
    expect(await page.evaluate(() => sessionStorage.getItem("mirevast_welcome_shown"))).toBe("1");

    await page.getByRole("button", { name: "Überspringen" }).click();
    expect(await page.evaluate(() => localStorage.getItem("mirevast.onboarding-done"))).toBe("1");

    await page.getByRole("button", { name: "Weiblich" }).click();
    await page.getByRole("button", { name: "Weiter" }).click();
    await page.getByPlaceholder("Frei wählbar").fill("Lina");
    await page.getByRole("button", { name: "Weiter" }).click();
    const saved = page.waitForRequest((request) => request.url().endsWith("/ipc/save_ai_identity"));
    // Without a voice service the voices are espeak-ng's on this PC.
    await page.getByRole("button", { name: /^Weiblich 1/ }).click();
    await page.getByRole("button", { name: "Weiter" }).click();
    await page.getByRole("button", { name: "Mirevast einrichten" }).click();
    expect(JSON.parse((await saved).postData() ?? "{}").identity).toMatchObject({
      voiceId: "female_1",
      setupCompleted: true,
      voiceSetupRequired: false,
    });
    await page.getByRole("dialog").waitFor({ state: "detached" });
    expect(problems).toEqual([]);
  });

  it("leaves the splash after 250 ms with reduced motion", async () => {
    const reduced = await chromium.newPage();
    await reduced.emulateMedia({ reducedMotion: "reduce" });
    await watchSplash(reduced);
    await reduced.goto(served.address);
    const stay = await splashStay(reduced);
    expect(stay).toBeGreaterThanOrEqual(240);
    expect(stay).toBeLessThan(2500);
    await reduced.close();
  });

  it("stores an OpenAI key in the keyring only, shows its last four characters and deletes it", async () => {
    await page.evaluate(() => (window.location.hash = "#/settings"));
    await category("KI-Assistent");
    const openai = card("OpenAI");
    const key = "sk-e2e-0123456789abcdef-7f3q";
    await openai.getByLabel("API-Schlüssel für OpenAI").fill(`  ${key} `);
    await openai.getByRole("button", { name: "Speichern" }).click();
    await openai.getByText("Konfiguriert (••••7f3q)").waitFor();

    const { stdout } = await promisify(execFile)("secret-tool", [
      "lookup",
      "service",
      `com.kelmaro.app.${scope}`,
      "entry",
      "openai_api_key",
    ]);
    expect(stdout.trim()).toBe(key);
    expect(filesHolding(served.home, key)).toEqual([]);
    await shoot("assistant");

    await openai.getByRole("button", { name: "Schlüssel löschen" }).click();
    await openai.getByText("Nicht konfiguriert").waitFor();
  });

  it("lists the local server's two models and makes Ollama the primary AI", async () => {
    const local = card("Lokale KI (Ollama)");
    await local.getByText("Verbunden").waitFor();
    await local.getByRole("button", { name: "Verbindung testen" }).click();
    await local.getByText("Verbindung erfolgreich").waitFor();
    const offered = await local.getByRole("combobox", { name: "Aktives Modell" }).locator("option").allTextContents();
    expect(offered).toEqual(expect.arrayContaining(models));
    await local.getByRole("combobox", { name: "Aktives Modell" }).selectOption(models[1]);
    await page.getByRole("combobox", { name: "Primäre KI" }).selectOption("ollama");
    await local.getByText("Aktiver Anbieter").waitFor();
  });

  it("names the assistant, and the next chat turn's persona begins with the name", async () => {
    const persona = card("KI & Stimme");
    const name = persona.getByRole("textbox", { name: "Wie soll deine KI heißen?" });
    await name.fill("  Lina ");
    await persona.getByRole("button", { name: "Speichern" }).click();
    await persona.getByText("Gespeichert").waitFor();
    expect(await name.inputValue()).toBe("Lina");

    expect((await chat("Hallo")).status).toBe(200);
    const system = ollama.chats.at(-1)?.messages.find((message) => message.role === "system");
    expect(system?.content.startsWith("Du bist Lina,")).toBe(true);
    expect(ollama.chats.at(-1)?.model).toBe(models[1]);
  });

  it("lists a memory from the chat, and confirms, edits and deletes it", async () => {
    expect((await chat("Ich bevorzuge Tee.")).status).toBe(200);
    expect((await chat("Merk dir: Mein Shop heißt Kim Keramik.")).status).toBe(200);
    await category("Gedächtnis & Datenschutz");
    const item = () => page.locator(".mv-memory__item", { hasText: "Tee" });
    await item().getByText("Ausstehend").waitFor();
    await item().getByRole("button", { name: "Bestätigen" }).click();
    await item().getByText("Bestätigt").waitFor();

    await item().getByRole("button", { name: "Bearbeiten" }).click();
    await item().locator("textarea").fill("Ich bevorzuge grünen Tee.");
    await item().getByRole("button", { name: "Speichern" }).click();
    await page.locator(".mv-memory__content", { hasText: "Ich bevorzuge grünen Tee." }).waitFor();
    await shoot("privacy");

    page.once("dialog", (dialog) => void dialog.accept());
    await item().getByRole("button", { name: "Löschen" }).click();
    await item().waitFor({ state: "detached" });
    await page.locator(".mv-memory__content", { hasText: "Kim Keramik" }).waitFor();
  });

  it("hands the whole export to the browser: the document and every original beside it", async () => {
    const everyByte = Buffer.from(Array.from({ length: 256 }, (_, value) => value));
    const originals = new Map([
      ["Angebot.txt", Buffer.from("Angebot für den Wochenmarkt: 40 Brote pro Samstag.")],
      ["Rohdaten.bin", everyByte],
    ]);
    for (const [fileName, bytes] of originals) await ok(served, "add_document", { fileName, bytes: [...bytes] });
    await category("Gedächtnis & Datenschutz");
    const panel = page.locator(".mv-settings-panel", { hasText: "Daten exportieren" });
    await panel.getByRole("button", { name: "Export erstellen" }).click();
    await panel.getByText(/^Vollständig — 2 Dokument-Originale/).waitFor();
    const downloads: Download[] = [];
    const take = (download: Download) => void downloads.push(download);
    page.on("download", take);
    await panel.getByRole("button", { name: "Export herunterladen (3 Dateien)" }).click();
    await panel.getByText(/^Die JSON-Datei und 2 Dokument-Originale sind an deinen Browser übergeben/).waitFor();
    await expect.poll(() => downloads.length).toBe(3);
    page.off("download", take);
    const received = new Map<string, Buffer>();
    for (const download of downloads) received.set(download.suggestedFilename(), readFileSync(await download.path()));
    const [documentName] = [...received.keys()].filter((name) => name.endsWith(".json"));
    const exported = JSON.parse(received.get(documentName)!.toString("utf8")) as { documents: { originalFilename: string; file: string }[] };
    expect(exported.documents.map((entry) => entry.originalFilename).sort()).toEqual([...originals.keys()]);
    for (const entry of exported.documents) expect(received.get(entry.file)).toEqual(originals.get(entry.originalFilename));
    await shoot("privacy-export");
  });

  it("writes a backup that the restore accepts, and refuses a short or wrong password", async () => {
    await category("Backup & Daten");
    const path = join(served.home, "e2e.mrvs");
    const dialogs: string[] = [];
    const noPrompt = (dialog: Dialog) => {
      dialogs.push(dialog.message());
      void dialog.dismiss();
    };
    page.on("dialog", noPrompt);
    // The backup is picked in the browser's file chooser.
    const answerWith = (answer: string) => void page.waitForEvent("filechooser").then((chooser) => chooser.setFiles(answer));
    const create = page.locator(".mv-settings-panel", { hasText: "Backup erstellen" });
    const restore = page.locator(".mv-settings-panel", { hasText: "Backup wiederherstellen" });

    await create.getByLabel("Backup-Passwort (mind. 8 Zeichen)").fill("1234567");
    await create.getByRole("button", { name: "Backup herunterladen" }).click();
    await create.getByText("Das Backup-Passwort muss mindestens 8 Zeichen haben.").waitFor();

    await create.getByLabel("Backup-Passwort (mind. 8 Zeichen)").fill("e2e-backup");
    const download = page.waitForEvent("download");
    await create.getByRole("button", { name: "Backup herunterladen" }).click();
    const backup = await download;
    expect(backup.suggestedFilename()).toMatch(/^mirevast-backup-\d{4}-\d{2}-\d{2}\.mrvs$/);
    await create.getByText(`Backup heruntergeladen: ${backup.suggestedFilename()}`).waitFor();
    await backup.saveAs(path);
    expect(existsSync(path) && statSync(path).size).toBeGreaterThan(0);

    answerWith(path);
    await restore.getByLabel("Passwort des Backups").fill("falsches-passwort");
    await restore.getByRole("button", { name: "Backup-Datei wählen…" }).click();
    await restore.getByText("Falsches Passwort oder beschädigte Datei").waitFor();

    answerWith(path);
    await restore.getByLabel("Passwort des Backups").fill("e2e-backup");
    await restore.getByRole("button", { name: "Backup-Datei wählen…" }).click();
    await restore.getByText("Wiederherstellung vorgemerkt. Mirevast neu starten, um sie anzuwenden.").waitFor();

    // Dropped on the panel, the backup is taken as a chosen one: the password first.
    const backupBytes = readFileSync(path);
    await restore.getByText("Oder Dateien hierher ziehen.").waitFor();
    await dragFileOver(restore, "e2e.mrvs", backupBytes);
    await restore.getByText("Bitte das Passwort des Backups eingeben.").waitFor();
    await restore.getByLabel("Passwort des Backups").fill("e2e-backup");
    await dragFileOver(restore, "e2e.mrvs", backupBytes, "hover");
    await restore.getByText("Zum Hinterlegen loslassen").waitFor();
    await shoot("data-drop");
    await dragFileOver(restore, "e2e.mrvs", backupBytes);
    await restore.getByText("Wiederherstellung vorgemerkt. Mirevast neu starten, um sie anzuwenden.").waitFor();
    page.off("dialog", noPrompt);
    expect(dialogs).toEqual([]);
    await shoot("data");
  });

  it("says the local model is unavailable once nothing listens", async () => {
    await ollama.close();
    await category("KI-Assistent");
    const local = card("Lokale KI (Ollama)");
    await local.getByText("Nicht eingerichtet").waitFor();
    await local.getByRole("button", { name: "Verbindung testen" }).click();
    await local.getByText("Das lokale KI-Modell ist momentan nicht verfügbar.").waitFor();
  });

  it("captures the sections without an account", async () => {
    for (const [label, name] of [
      ["Allgemein", "general"],
      ["Stimme & Mikrofon", "voice"],
      ["Sicherheit", "security"],
    ]) {
      await category(label);
      await page.locator(".mv-settings-card").first().waitFor();
      await shoot(name);
    }
  });

  it("signs in to the cloud and copies the local data", async () => {
    await category("Cloud-Verbindung");
    const cloud = card("Cloud-Status");
    const fields: [string, string][] = [
      ["Supabase-Projekt-URL", hosted.url],
      ["Supabase Anon/Publishable Key", hosted.publishableKey],
      ["Edge-Functions-Basis-URL", `${hosted.url}/functions/v1`],
    ];
    for (const [label, value] of fields) {
      const saved = page.waitForResponse((response) => response.url().endsWith("/ipc/save_cloud_settings"));
      await cloud.getByLabel(label).fill(value);
      await cloud.getByLabel(label).blur();
      expect((await saved).status()).toBe(200);
    }
    await cloud.getByLabel("E-Mail").fill(" kim@example.test ");
    await cloud.getByLabel("Passwort").fill("kim-keramik-1");
    await cloud.getByRole("button", { name: "Anmelden" }).click();
    await cloud.getByText("Angemeldet als kim@example.test").waitFor();
    await page.locator(".mv-account__email", { hasText: "kim@example.test" }).waitFor();

    await cloud.getByText("1 bestätigte Erinnerung").waitFor();
    await cloud.getByRole("button", { name: "Jetzt in die Cloud übernehmen" }).click();
    await cloud.getByText("1 Erinnerung(en) übernommen").waitFor();
    await shoot("cloud");
  });

  it("lists a memory said on another device of the account and confirms it in the cloud", async () => {
    await rememberOnAnotherDevice("kim@example.test", "kim-keramik-1", "Kim brennt donnerstags den Ofen an.");
    await category("Gedächtnis & Datenschutz");
    const memories = card("Gespeicherte Fakten");
    await memories.getByText("Cloud-Modus aktiv").waitFor();
    const item = memories.locator(".mv-memory__item", { hasText: "donnerstags" });
    await item.getByText("Ausstehend").waitFor();
    expect(await item.getByRole("button", { name: "Verlauf" }).count()).toBe(0);
    await item.getByRole("button", { name: "Bestätigen" }).click();
    await item.getByText("Bestätigt").waitFor();
    await shoot("privacy-cloud");
  });

  it("shows no admin category to a member and signs out", async () => {
    await page.evaluate(() => (window.location.hash = "#/settings/admin"));
    await page.getByRole("switch", { name: "Beim Schließen ins Tray minimieren" }).waitFor();
    expect(await page.locator(".mv-settings__category", { hasText: "Admin" }).count()).toBe(0);

    await category("Cloud-Verbindung");
    await card("Cloud-Status").getByRole("button", { name: "Abmelden" }).click();
    await card("Cloud-Status").getByText("Nicht angemeldet").waitFor();
    await page.getByText("Kein Konto verbunden").waitFor();
  });

  it("opens the operator console for an operator, paging the members to 51–60 von 60", async () => {
    const cloud = card("Cloud-Status");
    await cloud.getByLabel("E-Mail").fill("demo@mirevast.test");
    await cloud.getByLabel("Passwort").fill("mirevast-demo");
    await cloud.getByRole("button", { name: "Anmelden" }).click();
    await cloud.getByText("Angemeldet als demo@mirevast.test").waitFor();

    await page.locator(".mv-settings__category", { hasText: "Admin" }).waitFor();
    await page.evaluate(() => (window.location.hash = "#/settings"));
    await page.locator("#mv-settings-category", { hasText: "Allgemein" }).waitFor();
    await page.evaluate(() => (window.location.hash = "#/settings/admin"));
    await page.getByText("Admin Control Center").waitFor();
    await page.getByRole("tab", { name: "Mitglieder" }).click();
    await page.getByText("1–25 von 60").waitFor();
    await page.getByRole("button", { name: "Weiter" }).click();
    await page.getByText("26–50 von 60").waitFor();
    await page.getByRole("button", { name: "Weiter" }).click();
    await page.getByText("51–60 von 60").waitFor();
    expect(await page.getByRole("button", { name: "Weiter" }).isDisabled()).toBe(true);
    await shoot("admin");
    await page.close();
  });
});
