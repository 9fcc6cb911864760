import { execFile } from "node:child_process";
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import type { Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { ok, startServe, type Served } from "./serve";
import { bare } from "./pageFit";
import { fieldNote, typeIntoField } from "./typing";

// The invoices page against serve mode: a signed-in user of the loopback backend writes invoices,
// payments and their documents in the cloud account (the program as shipped writes no local
// business data).

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const organization = "0b6e4c1d-2a9f-4d3e-8c5b-7a1f2e3d4c5b";
const user = { email: "kim@example.test", password: "kim-keramik-1" };
const seed = {
  serve: ["identity", "commerce"],
  organizations: [{ id: organization, name: "Kim Keramik" }],
  users: [{ ...user, id: "5a4b3c2d-1e0f-4a9b-8c7d-6e5f4a3b2c1d", memberships: [{ organization_id: organization, role: "owner" }] }],
  // The first payment is booked and its answer then cut off.
  faults: [{ method: "POST", path_prefix: "/rest/v1/rpc/record_commerce_invoice_payment", action: "serve_then_cut", times: 1 }],
};
const seller = {
  issuerName: "Kim Keramik",
  numberPrefix: "2026",
  issuerAddress: "Töpferweg 3",
  issuerPostalCode: "24103",
  issuerCity: "Kiel",
  issuerCountryCode: "DE",
  issuerTaxNumber: "12/345/67890",
  issuerVatId: "DE123456789",
  defaultTaxRateBp: 1900,
  smallBusiness: false,
  bankIban: "DE02 1203 0000 0000 2020 51",
  bankBic: "BYLADEM1001",
  paymentTermsDays: 14,
  footerNote: "",
};

let chromium: OpenBrowser;

beforeAll(async () => {
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
});
afterAll(async () => {
  await chromium?.close();
});

async function saveSettings(served: Served, settings: Record<string, unknown>): Promise<void> {
  const stored = (await ok(served, "get_invoice_settings")) as Record<string, unknown>;
  await ok(served, "save_invoice_settings", { settings: { ...stored, ...settings } });
}

async function openInvoices(served: Served): Promise<Page> {
  const page = await chromium.newPage(1440, 1000);
  await markGreetingsSeen(page);
  await page.goto(served.address);
  await page.evaluate(() => (window.location.hash = "#/invoices"));
  await page.locator(".mv-workspace__title", { hasText: "Rechnungen" }).waitFor();
  return page;
}

// The page scrolls inside the frame: the window is made as tall as the page for the picture.
async function shoot(page: Page, name: string): Promise<void> {
  const height = await page.evaluate(() => document.querySelector(".mv-main")?.scrollHeight ?? 1000);
  await page.setViewportSize({ width: 1440, height: Math.min(Math.max(height, 1000), 4000) });
  await page.screenshot({ path: `${artifacts}invoices-${name}.png` });
  await page.setViewportSize({ width: 1440, height: 1000 });
}

async function setLine(page: Page, index: number, description: string, quantity: string, price: string, rate: string) {
  await page.getByLabel(`Beschreibung ${index}`, { exact: true }).fill(description);
  await page.getByLabel(`Menge ${index}`, { exact: true }).fill(quantity);
  await page.getByLabel(`Menge ${index}`, { exact: true }).press("Enter");
  await page.getByLabel(`Einzelpreis ${index}`, { exact: true }).fill(price);
  await page.getByLabel(`Einzelpreis ${index}`, { exact: true }).press("Enter");
  await page.getByLabel(`USt. ${index}`, { exact: true }).selectOption(rate);
}

const invoiceRow = (page: Page, customer: string): Locator => page.locator(".mv-invoice-row", { hasText: customer });
// A download the click starts, kept in the profile under the name it came with.
async function downloaded(page: Page, served: Served, click: () => Promise<void>): Promise<{ name: string; path: string }> {
  const download = page.waitForEvent("download");
  await click();
  const file = await download;
  const path = join(served.home, `downloaded-${file.suggestedFilename()}`);
  await file.saveAs(path);
  return { name: file.suggestedFilename(), path };
}

async function validateXRechnung(path: string): Promise<string> {
  const validator = process.env.MIREVAST_XRECHNUNG_VALIDATOR;
  if (!validator) throw new Error("MIREVAST_XRECHNUNG_VALIDATOR names the XRechnung validator");
  return promisify(execFile)(validator, [path]).then(
    () => "accepted",
    (failure: { stdout?: string }) => `refused: ${failure.stdout ?? ""}`,
  );
}

describe("the invoices page of a signed-in user", () => {
  let hosted: HostedBackend;
  let served: Served;
  let page: Page;
  let token: string;

  // What the hosted backend holds, read as the user.
  const rows = async (table: string, select: string) => {
    const response = await fetch(`${hosted.url}/rest/v1/${table}?select=${select}`, {
      headers: { apikey: hosted.publishableKey, Authorization: `Bearer ${token}` },
    });
    return (await response.json()) as Record<string, unknown>[];
  };
  const unresolved = async (kind: string, target: string) =>
    (await ok(served, "unresolved_write_intent", { kind, target })) as { id: string; status: string }[];

  beforeAll(async () => {
    served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-invoices-${process.pid}` });
    hosted = await startHostedBackend(served.home, seed);
    await completeIdentity(served);
    token = await signInServed(served, hosted, user);
    await saveSettings(served, seller);
    page = await openInvoices(served);
  });
  afterAll(async () => {
    await served?.stop();
    await hosted?.stop();
  });

  it("shows the totals before saving, and a double click on create still writes one invoice", async () => {
    await page.getByText("Cloud-Modus aktiv").waitFor();
    await page.getByRole("button", { name: "Neue Rechnung" }).click();
    await page.getByLabel("Kundenname").fill("Atelier Nord");
    await setLine(page, 1, "Tasse", "2", "10,00", "1900");
    await page.getByRole("button", { name: "Position hinzufügen" }).click();
    await setLine(page, 2, "Versand", "1", "5,00", "700");
    const totals = page.getByTestId("draft-totals");
    expect(bare(await totals.textContent())).toBe("Zwischensumme 25,00 € · USt. 4,15 € · Gesamt 29,15 €");
    await shoot(page, "form");

    await page.getByRole("button", { name: "Rechnung erstellen & PDF generieren" }).dblclick();
    const row = invoiceRow(page, "Atelier Nord");
    await row.waitFor();
    expect(bare(await row.locator(".mv-invoice-row__total").textContent())).toBe("29,15 €");
    const invoices = await rows("commerce_invoices", "id,subtotal_cents,tax_cents,total_cents,agent_operation_id");
    expect(invoices).toHaveLength(1);
    expect(invoices[0]).toMatchObject({ subtotal_cents: 2500, tax_cents: 415, total_cents: 2915 });
    expect(invoices[0].agent_operation_id).toEqual(expect.any(String));
    expect(await unresolved("invoice", "")).toEqual([]);
    await shoot(page, "list");
  }, 150_000);

  it("rounds the tax of one rate once, as the backend books it", async () => {
    await page.getByRole("button", { name: "Neue Rechnung" }).click();
    await page.getByLabel("Kundenname").fill("Kleinkram e. K.");
    await setLine(page, 1, "Knopf", "1", "0,03", "1900");
    await page.getByRole("button", { name: "Position hinzufügen" }).click();
    await setLine(page, 2, "Öse", "1", "0,03", "1900");
    expect(bare(await page.getByTestId("draft-totals").textContent())).toBe("Zwischensumme 0,06 € · USt. 0,01 € · Gesamt 0,07 €");
    await page.getByRole("button", { name: "Rechnung erstellen & PDF generieren" }).click();
    await invoiceRow(page, "Kleinkram").waitFor();
    expect(bare(await invoiceRow(page, "Kleinkram").locator(".mv-invoice-row__total").textContent())).toBe("0,07 €");
    const booked = (await rows("commerce_invoices", "customer_name,tax_cents")).find((invoice) => invoice.customer_name === "Kleinkram e. K.");
    expect(booked?.tax_cents).toBe(1);
  }, 150_000);

  it("keeps a payment whose answer was lost pending, and the next load finds it and settles it", async () => {
    const row = invoiceRow(page, "Atelier Nord");
    await row.getByRole("button", { name: "Zahlungen" }).click();
    const summary = page.locator(".mv-invoice-payments__summary");
    await summary.waitFor();
    expect(bare(await summary.textContent())).toBe("Rechnungsbetrag 29,15 € · 0,00 € bezahlt · 29,15 € offen");
    await page.getByLabel("Betrag").fill("10,00");
    await page.getByRole("button", { name: "Zahlung erfassen" }).click();
    await page.getByText("Die Antwort ist nicht angekommen. Ob die Zahlung gebucht wurde, ist offen.", { exact: false }).waitFor();
    const [invoice] = (await rows("commerce_invoices", "id,customer_name")).filter((found) => found.customer_name === "Atelier Nord");
    const pending = await unresolved("invoice_payment", String(invoice.id));
    // The failure's own refresh may already have reconciled it; otherwise it is still open now.
    const payments = await rows("commerce_invoice_payments", "id,amount_cents,agent_operation_id");
    expect(payments).toHaveLength(1);
    expect(pending.every((intent) => intent.id === payments[0].agent_operation_id)).toBe(true);

    await page.reload();
    await page.locator(".mv-workspace__title", { hasText: "Rechnungen" }).waitFor();
    await invoiceRow(page, "Atelier Nord").getByText("10,00 € bezahlt", { exact: false }).waitFor();
    await expect.poll(() => unresolved("invoice_payment", String(invoice.id))).toEqual([]);
    await invoiceRow(page, "Atelier Nord").getByRole("button", { name: "Zahlungen" }).click();
    await page.locator(".mv-invoice-payment", { hasText: "Überweisung" }).waitFor();
    expect(await rows("commerce_invoice_payments", "id")).toHaveLength(1);
    await shoot(page, "payments");
  }, 150_000);

  it("takes what is typed over a pre-filled field, sums as it is typed, and refuses what it cannot read", async () => {
    await page.getByRole("button", { name: "Neue Rechnung" }).click();
    await page.getByLabel("Kundenname").fill("Töpferei Lund");
    await page.getByLabel("Beschreibung 1", { exact: true }).fill("Vase");
    const quantity = page.getByLabel("Menge 1", { exact: true });
    const price = page.getByLabel("Einzelpreis 1", { exact: true });
    const totals = async () => bare(await page.getByTestId("draft-totals").textContent());
    await typeIntoField(quantity, "3");
    expect(await quantity.inputValue()).toBe("3");
    await typeIntoField(price, "68", { leave: false });
    expect(await totals()).toBe("Zwischensumme 204,00 € · USt. 38,76 € · Gesamt 242,76 €");
    await page.keyboard.press("Tab");
    expect(await price.inputValue()).toBe("68,00");
    for (const [typed, shown, total] of [
      ["68,00", "68,00", "242,76 €"],
      ["1.234,56", "1234,56", "4.407,38 €"],
      ["12.5", "12,50", "44,63 €"],
    ]) {
      await typeIntoField(price, typed);
      expect(await price.inputValue()).toBe(shown);
      expect(await totals()).toMatch(new RegExp(`Gesamt ${total}$`));
    }

    // Typed in, what cannot be read stays as typed, with a note, and is never sent.
    for (const [typed, note] of [
      ["0,0068", "Höchstens zwei Nachkommastellen, nicht übernommen."],
      ["0,0068,00", "Kein gültiger Betrag, nicht übernommen. So geht es: 68 oder 1.234,56"],
    ]) {
      await typeIntoField(price, typed);
      expect(await price.inputValue()).toBe(typed);
      expect(await fieldNote(price)).toBe(note);
      expect(await totals()).toBe("Zwischensumme — · USt. — · Gesamt —");
    }
    await typeIntoField(quantity, "2,5");
    expect(await fieldNote(quantity)).toBe("Nur ganze Zahlen, nicht übernommen.");
    await page.getByRole("button", { name: "Rechnung erstellen & PDF generieren" }).click();
    await page.getByText("Position 1: Die Menge ist keine lesbare Zahl — bitte korrigieren.").waitFor();
    await typeIntoField(quantity, "3");
    await page.getByRole("button", { name: "Rechnung erstellen & PDF generieren" }).click();
    await page.getByText("Position 1: Der Einzelpreis ist kein lesbarer Betrag — bitte korrigieren.").waitFor();
    expect((await rows("commerce_invoices", "customer_name")).some((invoice) => invoice.customer_name === "Töpferei Lund")).toBe(false);
    await shoot(page, "unreadable-price");

    await typeIntoField(price, "12");
    await page.getByRole("button", { name: "Rechnung erstellen & PDF generieren" }).click();
    const row = invoiceRow(page, "Töpferei Lund");
    await row.waitFor();
    const invoice = (await rows("commerce_invoices", "id,customer_name,total_cents")).find((found) => found.customer_name === "Töpferei Lund");
    expect(invoice?.total_cents).toBe(4284);

    // The payment's amount stands pre-filled with what is open; typing replaces it.
    await row.getByRole("button", { name: "Zahlungen" }).click();
    const amount = page.getByLabel("Betrag", { exact: true });
    expect(await amount.inputValue()).toBe("42,84");
    await typeIntoField(amount, "40");
    expect(await amount.inputValue()).toBe("40,00");
    await page.getByRole("button", { name: "Zahlung erfassen" }).click();
    await row.getByText("40,00 € bezahlt", { exact: false }).waitFor();
    const paid = await rows("commerce_invoice_payments", "invoice_id,amount_cents");
    expect(paid.filter((payment) => payment.invoice_id === invoice?.id).map((payment) => payment.amount_cents)).toEqual([4000]);
    await page.getByRole("button", { name: "Schließen" }).click();

    // The settings' rate in percent and the payment terms in days, typed over what they hold.
    const rate = page.getByLabel("Standard-MwSt. in %", { exact: true });
    const terms = page.getByLabel("Zahlungsziel in Tagen (0 = keines)", { exact: true });
    expect([await rate.inputValue(), await terms.inputValue()]).toEqual(["19", "14"]);
    await typeIntoField(rate, "7");
    await typeIntoField(terms, "30");
    await page.getByRole("button", { name: "Speichern", exact: true }).click();
    await page.getByText("Gespeichert.").waitFor();
    expect(await ok(served, "get_invoice_settings")).toMatchObject({ defaultTaxRateBp: 700, paymentTermsDays: 30 });
    await typeIntoField(rate, "7,5 %");
    expect(await rate.inputValue()).toBe("7,5");
    await typeIntoField(rate, "sieben");
    expect(await fieldNote(rate)).toBe("Kein gültiger Prozentsatz, nicht übernommen. So geht es: 19 oder 12,5");
    await page.getByRole("button", { name: "Speichern", exact: true }).click();
    await page.getByText("Nicht gespeichert: Ein Feld enthält keine lesbare Zahl — bitte korrigieren.").waitFor();
    expect(await ok(served, "get_invoice_settings")).toMatchObject({ defaultTaxRateBp: 700 });
    await saveSettings(served, { defaultTaxRateBp: 1900, paymentTermsDays: 14 });
    await page.reload();
    await page.locator(".mv-workspace__title", { hasText: "Rechnungen" }).waitFor();
  }, 150_000);

  it("makes the PDF, names the missing XRechnung details first, and once filled writes a file the validator accepts", async () => {
    await page.getByRole("button", { name: "Neue Rechnung" }).click();
    await page.getByLabel("Kundenname").fill("Müller Bau GmbH");
    await page.getByLabel("Kundenadresse").fill("Lindenallee 5");
    const buyer: [string, string][] = [
      ["Leistungsdatum / -zeitraum von", "2026-12-01"],
      ["Referenz des Kunden (Buyer Reference, für XRechnung)", "04011000-12345-03"],
      ["E-Mail des Kunden (für XRechnung)", "einkauf@mueller.example"],
      ["PLZ des Kunden", "12345"],
      ["Ort des Kunden", "Berlin"],
    ];
    for (const [label, value] of buyer) await page.getByLabel(label, { exact: true }).fill(value);
    await setLine(page, 1, "Beratung", "3", "12,50", "1900");
    await page.getByRole("button", { name: "Rechnung erstellen & PDF generieren" }).click();
    const row = invoiceRow(page, "Müller Bau");
    const number = bare(await row.textContent()).match(/(\S+) · Müller Bau/)?.[1];
    expect(number).toBeTruthy();
    expect(await row.textContent()).not.toContain("Gespeichert unter");
    const pdf = await downloaded(page, served, () => row.getByRole("button", { name: "PDF herunterladen" }).click());
    expect(pdf.name).toBe(`${number}.pdf`);
    expect(readFileSync(pdf.path).subarray(0, 5).toString()).toBe("%PDF-");

    const missing = row.getByRole("button", { name: /^XRechnung: \d+ Angaben? fehl/ });
    await missing.waitFor();
    expect(await missing.isDisabled()).toBe(true);
    expect(await row.locator(".mv-invoice-row__issues li").count()).toBeGreaterThan(0);
    await shoot(page, "xrechnung-missing");

    const seller: [string, string][] = [
      ["Elektronische Adresse (E-Mail, für die XRechnung)", "rechnung@kim-keramik.example"],
      ["Ansprechpartner (optional)", "Kim Keramik"],
      ["Telefon", "+49 431 123456"],
      ["E-Mail (Kontakt)", "kim@kim-keramik.example"],
    ];
    for (const [label, value] of seller) await page.getByLabel(label, { exact: true }).fill(value);
    await page.getByRole("button", { name: "Speichern", exact: true }).click();
    await page.getByText("Gespeichert.").waitFor();
    const xml = await downloaded(page, served, () => row.getByRole("button", { name: "XRechnung generieren" }).click());
    expect(xml.name).toBe(`${number}.xml`);
    expect(await validateXRechnung(xml.path)).toBe("accepted");
    await row.getByRole("button", { name: "XRechnung herunterladen" }).waitFor();
  }, 150_000);

  it("books no invoice while the settings lack the tax number, says so where the user looks, and books it with the number once it is saved", async () => {
    await saveSettings(served, { issuerTaxNumber: "", issuerVatId: "" });
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.reload();
    await page.locator(".mv-workspace__title", { hasText: "Rechnungen" }).waitFor();
    const before = await rows("commerce_invoices", "id");
    await page.getByRole("button", { name: "Neue Rechnung" }).click();
    await page.getByLabel("Kundenname").fill("Erstkundin Ida");
    await setLine(page, 1, "Schale", "1", "30,00", "1900");
    await page.getByRole("button", { name: "Rechnung erstellen & PDF generieren" }).click();
    const refusal = page.getByRole("alert").filter({ hasText: "Die Rechnung wurde nicht angelegt, es ist keine Rechnungsnummer vergeben" });
    await refusal.waitFor();
    expect(bare(await refusal.textContent())).toBe(
      "Die Rechnung wurde nicht angelegt, es ist keine Rechnungsnummer vergeben: In den Rechnungseinstellungen fehlt noch die Steuernummer oder USt-IdNr. Bitte auf der Seite „Rechnungen“ unten unter „Rechnungseinstellungen“ ergänzen und speichern.",
    );
    const box = await refusal.boundingBox();
    expect(box && box.y >= 0 && box.y + box.height <= 800).toBe(true);
    await page.screenshot({ path: `${artifacts}invoices-no-issuer.png` });
    expect(await rows("commerce_invoices", "id")).toHaveLength(before.length);
    expect(await unresolved("invoice", "")).toEqual([]);

    await typeIntoField(page.getByLabel("Steuernummer (z. B. 12/345/67890)", { exact: true }), "12/345/67890");
    await page.getByRole("button", { name: "Speichern", exact: true }).click();
    await page.getByText("Gespeichert.").waitFor();
    await page.getByRole("button", { name: "Rechnung erstellen & PDF generieren" }).click();
    const row = invoiceRow(page, "Erstkundin Ida");
    await row.waitFor();
    const pdf = await downloaded(page, served, () => row.getByRole("button", { name: "PDF herunterladen" }).click());
    const text = (await promisify(execFile)("pdftotext", ["-raw", pdf.path, "-"])).stdout;
    expect(text).toContain("Steuernummer: 12/345/67890");
    await page.setViewportSize({ width: 1440, height: 1000 });
  }, 150_000);
});
