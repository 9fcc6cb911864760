import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { ok, startServe, type Served } from "./serve";

// The program on a backend that takes three seconds over every new invoice and payout, as a
// loaded machine answers: while its own booking waits for the answer the page says that it is
// being booked, never that an earlier attempt is unclear, and offers no second booking. At
// 1,280×800, as a newcomer's window, a form a click opens below the window's edge comes into view.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const organization = "3e2d1c0b-9a8f-4e7d-8c6b-5a4f3e2d1c0b";
const user = { email: "lea@example.test", password: "lea-leder-1" };
const slow = (path: string) => ({ method: "POST", path_prefix: path, action: "delay", delay_ms: 3000 });
const seed = {
  serve: ["identity", "commerce", "payouts"],
  organizations: [{ id: organization, name: "Lea Leder" }],
  users: [{ ...user, id: "7f6e5d4c-3b2a-4190-8f7e-6d5c4b3a2f1e", memberships: [{ organization_id: organization, role: "owner" }] }],
  faults: [slow("/rest/v1/rpc/create_commerce_invoice"), slow("/rest/v1/rpc/create_payout")],
};
const seller = {
  issuerName: "Lea Leder",
  issuerAddress: "Gerberstraße 7",
  issuerPostalCode: "24103",
  issuerCity: "Kiel",
  issuerTaxNumber: "12/345/67890",
  defaultTaxRateBp: 1900,
};

let hosted: HostedBackend;
let served: Served;
let chromium: OpenBrowser;
let page: Page;

beforeAll(async () => {
  served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-slow-booking-${process.pid}` });
  hosted = await startHostedBackend(served.home, seed);
  await completeIdentity(served);
  await signInServed(served, hosted, user);
  const stored = (await ok(served, "get_invoice_settings")) as Record<string, unknown>;
  await ok(served, "save_invoice_settings", { settings: { ...stored, ...seller } });
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
  page = await chromium.newPage(1280, 800);
  await markGreetingsSeen(page);
  await page.goto(served.address);
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
  await hosted?.stop();
});

interface Seen {
  samples: number;
  unclear: number;
  secondBooking: number;
  booking: number;
}

// What the page says every 50 ms from the click until `answered`: how often it called an attempt
// unclear, offered "Trotzdem zusätzlich buchen" or said that the booking is on its way.
async function readWhileBooking(click: () => Promise<void>, answered: () => Promise<void>, picture: string): Promise<Seen> {
  await page.evaluate(() => {
    const seen = { samples: 0, unclear: 0, secondBooking: 0, booking: 0 };
    const timer = setInterval(() => {
      const text = document.body.innerText;
      seen.samples += 1;
      if (text.includes("ist ungeklärt")) seen.unclear += 1;
      if ([...document.querySelectorAll("button")].some((button) => button.textContent?.trim() === "Trotzdem zusätzlich buchen")) seen.secondBooking += 1;
      if (/Rechnung wird angelegt|Wird gebucht/.test(text)) seen.booking += 1;
    }, 50);
    Object.assign(window, { bookingSeen: seen, bookingTimer: timer });
  });
  await click();
  await page.waitForTimeout(1500);
  await page.screenshot({ path: `${artifacts}slow-booking-${picture}.png` });
  await answered();
  // A moment after the answer too: the settled attempt is never shown as open.
  await page.waitForTimeout(1000);
  return page.evaluate(() => {
    const watched = window as unknown as { bookingSeen: Seen; bookingTimer: number };
    clearInterval(watched.bookingTimer);
    return watched.bookingSeen;
  });
}

// Read all along, the booking was on its way and never unclear, and afterwards nothing is open.
async function expectBookedOnce(kind: "invoice" | "payout", seen: Seen) {
  console.log(JSON.stringify({ [kind]: seen }));
  expect(seen.samples).toBeGreaterThan(40);
  expect(seen).toMatchObject({ unclear: 0, secondBooking: 0 });
  expect(seen.booking).toBeGreaterThan(0);
  expect(await ok(served, "unresolved_write_intent", { kind, target: "" })).toEqual([]);
}

async function go(hash: string, title: string) {
  await page.evaluate((to) => (window.location.hash = to), hash);
  await page.locator(".mv-workspace__title", { hasText: title }).waitFor();
  await page.getByText("Cloud-Modus aktiv").waitFor();
}

describe("a booking whose answer takes its time", () => {
  it("shows a new invoice as being booked until it is listed, and never offers to book it twice", async () => {
    await go("#/invoices", "Rechnungen");
    await page.getByRole("button", { name: "Neue Rechnung" }).click();
    await page.getByLabel("Kundenname").fill("Sattlerei Nord");
    await page.getByLabel("Beschreibung 1", { exact: true }).fill("Gürtel");
    await page.getByLabel("Einzelpreis 1", { exact: true }).fill("49,00");
    await page.getByLabel("Einzelpreis 1", { exact: true }).press("Enter");
    const seen = await readWhileBooking(
      () => page.getByRole("button", { name: "Rechnung erstellen & PDF generieren" }).click(),
      () => page.locator(".mv-invoice-row", { hasText: "Sattlerei Nord" }).waitFor({ timeout: 30_000 }),
      "invoice",
    );
    await expectBookedOnce("invoice", seen);
  }, 120_000);

  it("opens an invoice's payments where the user looks, the first field focused", async () => {
    await page.locator(".mv-invoice-row", { hasText: "Sattlerei Nord" }).getByRole("button", { name: "Zahlungen" }).click();
    const date = page.getByLabel("Zahldatum", { exact: true });
    await date.waitFor();
    const where = () =>
      date.evaluate((field) => {
        const box = field.getBoundingClientRect();
        return { focused: document.activeElement === field, inside: box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight };
      });
    await expect.poll(where).toEqual({ focused: true, inside: true });
    await page.screenshot({ path: `${artifacts}slow-booking-payments.png` });

    // Scrolled away and pressed again, the form comes back into view.
    await page.locator(".mv-main").evaluate((main) => main.scrollTo({ top: 0 }));
    await page.locator(".mv-invoice-row", { hasText: "Sattlerei Nord" }).getByRole("button", { name: "Zahlungen" }).click();
    await expect.poll(where).toEqual({ focused: true, inside: true });
  }, 60_000);

  it("shows a new payout as being booked until it is listed, and never offers to book it twice", async () => {
    await go("#/payouts", "Payouts");
    await page.getByLabel("Betrag (z. B. 4300,00)").fill("120,50");
    const seen = await readWhileBooking(
      () => page.getByRole("button", { name: "Payout hinzufügen" }).click(),
      () => page.locator(".mv-payout-row", { hasText: "120,50 €" }).waitFor({ timeout: 30_000 }),
      "payout",
    );
    await expectBookedOnce("payout", seen);
  }, 120_000);
});
