import { randomUUID } from "node:crypto";
import { appendFileSync, existsSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { probe } from "./pageFit";
import { ok, startServe, type Served } from "./serve";
import { settled, watchSettling } from "./settle";

// Every page as a German reader sees it, signed out and signed in to the loopback hosted
// backend: no machine key or code, no ISO date, no English word outside the product's own
// labels and proper names (the probe's allow-list), no other platform's name, no media type,
// inner name or stored path, no "Sie" beside "du", and no browser named for one that is not
// here. A third walk looks at a profile that holds rows of every kind, seeded through the
// program's own commands.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const organization = "3c1d2e4f-5a6b-4c7d-8e9f-0a1b2c3d4e5f";
const user = { email: "bea@example.test", password: "bea-baeckerei-1" };
const seed = {
  // Before the brain's part, which makes thinner tables of the same names for its graph.
  serve: ["identity", "commerce", "banking", "subscriptions", "memory", "brain", "goals", "networking", "payouts", "research"],
  organizations: [{ id: organization, name: "Bäckerei Bea" }],
  users: [{ ...user, id: "6b5c4d3e-2f1a-4b0c-9d8e-7f6a5b4c3d2e", memberships: [{ organization_id: organization, role: "owner" }] }],
};

// Where Google's own browser lies when it is installed; without it the catalogue finds Chromium.
const chromePaths = ["/usr/bin/google-chrome-stable", "/usr/bin/google-chrome", "/opt/google/chrome/chrome"];
const chromeHere = chromePaths.some((path) => existsSync(path));

const routes = ["/", "/chat", "/growth", "/ranking", "/commerce", "/payouts", "/banking", "/invoices", "/trading", "/networking", "/calendar", "/coding", "/brain"];
const foreignTexts = probe("foreignTexts.js");

let chromium: OpenBrowser;
let served: Served;
let hosted: HostedBackend | undefined;

beforeAll(async () => {
  served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-texts-${process.pid}` });
  await completeIdentity(served);
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
  await hosted?.stop();
});

// Once the page's loads have answered and it has settled, the probe reads what it shows.
// (Signed in, the change watcher keeps a request open, so the network as a whole never falls
// idle: only the commands are waited for.)
async function settledFindings(page: Page, where: string): Promise<string[]> {
  await settled(page);
  const shown = await foreignTexts(page);
  if (!chromeHere && (await page.locator("body").innerText()).includes("Google Chrome")) shown.push("browser: Google Chrome, which is not installed");
  const found = shown.map((finding) => `${where} · ${finding}`);
  if (process.env.MIREVAST_TEXTS_LOG) appendFileSync(process.env.MIREVAST_TEXTS_LOG, found.map((line) => `${line}\n`).join(""));
  return found;
}

async function walk(state: string, on: Served = served, extra?: (page: Page) => Promise<string[]>): Promise<string[]> {
  const page = await chromium.newPage(1280, 800);
  await markGreetingsSeen(page);
  await page.addInitScript(watchSettling);
  await page.goto(on.address);
  await page.locator(".mv-sidebar").waitFor();
  const findings: string[] = [];
  for (const route of routes) {
    await page.evaluate((hash) => (window.location.hash = `#${hash}`), route);
    findings.push(...(await settledFindings(page, `${state} ${route}`)));
  }
  if (extra) findings.push(...(await extra(page)));
  await page.evaluate(() => (window.location.hash = "#/settings"));
  const categories = page.locator(".mv-settings__category");
  await categories.first().waitFor();
  const count = await categories.count();
  for (let index = 0; index < count; index += 1) {
    const category = categories.nth(index);
    const name = (await category.locator(".mv-settings__category-label").textContent()) ?? String(index);
    await category.click({ timeout: 10_000 });
    findings.push(...(await settledFindings(page, `${state} /settings ${name}`)));
  }
  await page.screenshot({ path: `${artifacts}texts-${state}.png` });
  await page.close();
  return findings;
}

// A write the way the pages make it: an intent opened, the write under its id, the intent settled.
async function written(on: Served, kind: string, command: string, args: Record<string, unknown>): Promise<{ id: unknown }> {
  const id = randomUUID();
  const opened = (await ok(on, "open_write_intent", { id, kind, target: "", arguments: args })) as { scope: string };
  const made = (await ok(on, command, { ...args, agentOperationId: id })) as { id: unknown };
  await ok(on, "settle_write_intent", { id, resultId: String(made.id), scope: opened.scope });
  return made;
}

const bytesOf = (text: string) => [...Buffer.from(text, "utf8")];

// One row of every kind a page lists, and one that failed: a document that cannot be read; a
// subscription billed weekly, and a memory the chat noticed.
async function seedRows(on: Served, hosted: HostedBackend, token: string): Promise<void> {
  const stored = (await ok(on, "get_invoice_settings")) as Record<string, unknown>;
  await ok(on, "save_invoice_settings", {
    settings: { ...stored, issuerName: "Bäckerei Bea", issuerAddress: "Hafenweg 2\n24103 Kiel", issuerPostalCode: "24103", issuerCity: "Kiel", issuerTaxNumber: "12/345/67890", bankIban: "DE02 1203 0000 0000 2020 51", bankBic: "BYLADEM1001", paymentTermsDays: 14 },
  });
  await written(on, "payout", "create_cloud_payout", { occurredOn: "2026-12-03", amountCents: 125000, currency: "EUR", customerReference: null, description: "Auszahlung Dezember" });
  await written(on, "invoice", "create_cloud_invoice", {
    customerName: "Müller GmbH",
    customerAddress: "Lindenallee 5\n24105 Kiel",
    issuedOn: "2026-12-10",
    taxRateBp: 1900,
    items: [{ description: "Brötchen-Abo Dezember", quantity: 1, unitPriceCents: 45000, taxRateBp: 1900 }],
    currency: "EUR",
    payoutId: null,
  });
  await ok(on, "add_document", { fileName: "Angebot.txt", declaredMediaType: "text/plain", bytes: bytesOf("Angebot für den Wochenmarkt: 40 Brote pro Samstag.") });
  await ok(on, "add_document", { fileName: "Kaputt.pdf", declaredMediaType: "application/pdf", bytes: bytesOf("%PDF-1.4 nicht mehr als das") });
  const goal = (await ok(on, "create_business_goal", {
    title: "Umsatz Dezember",
    goalType: "monthly_revenue",
    targetValueCents: 1000000,
    currency: "EUR",
    periodStart: "2026-12-01",
    periodEnd: "2026-12-31",
  })) as { id: number };
  await ok(on, "record_business_goal_progress", { id: goal.id, currentValueCents: 250000 });
  const statement = join(on.home, "kontoauszug.csv");
  writeFileSync(statement, "Datum,Beschreibung,Betrag,Transaktions-ID\n2026-12-01,Mehl Großhandel,-312.40,M1\n2026-12-05,Kundenzahlung Müller,\"1.234,00\",K9\n");
  await ok(on, "import_bank_statement_cloud", { sourcePath: statement });
  await ok(on, "create_cloud_lead", { platform: "instagram", platformUserId: "cafe.kiel", displayName: "Café Kiel", sourceContentId: null });
  await ok(on, "create_cloud_customer_subscription", {
    input: { customerName: "Café Kiel", customerEmail: null, planName: "Brötchen-Abo", amountCents: 1800, currency: "EUR", interval: "weekly", startedAt: "2026-12-01" },
  });
  await ok(on, "create_calendar_event", { summary: "Steuerberater", startsAtLocal: "2026-12-30T10:00", endsAtLocal: "2026-12-30T11:00", timezone: "Europe/Berlin", allDay: false, location: "Kiel" });
  // What the chat noticed on its own, as it keeps it in the account.
  const created = await fetch(`${hosted.url}/functions/v1/memory`, {
    method: "POST",
    headers: { apikey: hosted.publishableKey, "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: JSON.stringify({ action: "create", type: "fact", content: "Samstags backt Bea doppelt.", source: "chat:autonomous", explicit: false }),
  });
  if (created.status !== 200) throw new Error(`the memory was not stored: ${created.status}`);
  const paused = (await ok(on, "agent_run_task", { prompt: heldPrompt, confirmations: [] })) as { status: string };
  if (paused.status !== "awaiting_confirmation") throw new Error(`the task did not pause: ${JSON.stringify(paused)}`);
}

const heldPrompt = "Beim Schließen bitte ganz beenden";

// What the route walk does not open: every tab of the brain page, a document's detail, and the
// held task's card on the chat page.
async function openedFindings(page: Page): Promise<string[]> {
  const findings: string[] = [];
  await page.evaluate(() => (window.location.hash = "#/brain"));
  const tabs = page.locator(".mv-brain__tab");
  await tabs.first().waitFor();
  for (let index = 0; index < (await tabs.count()); index += 1) {
    const tab = tabs.nth(index);
    const name = (await tab.textContent()) ?? String(index);
    await tab.click();
    findings.push(...(await settledFindings(page, `with rows /brain ${name}`)));
    const document = page.locator(".mv-document__open").first();
    if (await document.isVisible()) {
      await document.click();
      findings.push(...(await settledFindings(page, `with rows /brain ${name} detail`)));
    }
  }
  await page.evaluate(() => (window.location.hash = "#/chat"));
  await page.getByRole("button", { name: "Fortsetzen" }).click({ timeout: 20_000 });
  await page.getByRole("button", { name: "Ausführen", exact: true }).waitFor({ timeout: 20_000 });
  findings.push(...(await settledFindings(page, "with rows /chat held card")));
  return findings;
}

// The two profiles, each on its own program, are walked side by side: a walk spends most of its
// time waiting for its pages to settle. One profile's walks, signed out and then signed in, come
// one after the other.
describe.concurrent("what a German reader sees", () => {
  it.sequential("finds no key, code, ISO date, English word or other platform on any page signed out", { timeout: 300_000 }, async () => {
    expect(await walk("signed-out")).toEqual([]);
  });

  it.sequential("finds none signed in either", { timeout: 300_000 }, async () => {
    hosted = await startHostedBackend(served.home, seed);
    await signInServed(served, hosted, user);
    expect(await walk("signed-in")).toEqual([]);
  });
});

describe.concurrent("what a German reader sees beside rows", () => {
  let full: Served;
  let fullHosted: HostedBackend;

  beforeAll(async () => {
    full = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-texts-rows-${process.pid}` });
    fullHosted = await startHostedBackend(full.home, {
      ...seed,
      // The agent first proposes a change, which waits for the owner, then answers in words.
      ai_chat: [{ tool_use: { name: "preferences_write", input: { key: "minimize_to_tray", value: "nein" } } }, { text: "Erledigt." }],
    });
    await completeIdentity(full);
    const token = await signInServed(full, fullHosted, user);
    await seedRows(full, fullHosted, token);
  }, 120_000);
  afterAll(async () => {
    await full?.stop();
    await fullHosted?.stop();
  });

  it("finds none in a profile with an invoice, a payout, a document, a goal, a booking, a lead, a subscription, a memory, an event and a held card", { timeout: 300_000 }, async () => {
    expect(await walk("with rows", full, openedFindings)).toEqual([]);
  });
});
