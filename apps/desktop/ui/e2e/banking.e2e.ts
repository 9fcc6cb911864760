import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { ok, startServe, type Served } from "./serve";
import { bare } from "./pageFit";
import { dragFileOver } from "./dropFile";

// The banking page against serve mode: a signed-in user imports a statement into the cloud
// account, sees what landed, the month of its newest booking with its cash flow and bookings by
// category, moves a booking to another category, and importing it again adds nothing; the
// growth page then shows the level of the last 30 days' income.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const organization = "3c1f0a9e-7b2d-4e8f-9a6c-5d4b3a2f1e0d";
const user = { email: "kim@example.test", password: "kim-keramik-1" };
const seed = {
  serve: ["identity", "banking"],
  organizations: [{ id: organization, name: "Kim Keramik" }],
  users: [{ ...user, id: "6b5c4d3e-2f1a-4b0c-9d8e-7f6a5b4c3d2e", memberships: [{ organization_id: organization, role: "owner" }] }],
};
const statement =
  "Datum,Beschreibung,Betrag,Transaktions-ID\n2024-03-01,Adobe Abo,-12.50,A1\n" +
  '2024-03-01,Kaffee,-4.50,\n2024-03-01,Kaffee,-4.50,\n2024-03-05,Kundenzahlung Müller,"1.234,00",K9\n';

let chromium: OpenBrowser;

beforeAll(async () => {
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
});
afterAll(async () => {
  await chromium?.close();
});

// A new page at the banking page, its greetings passed by.
async function openBanking(served: Served): Promise<Page> {
  const page = await chromium.newPage(1280, 800);
  await markGreetingsSeen(page);
  await page.goto(served.address);
  await page.evaluate(() => (window.location.hash = "#/banking"));
  await page.locator(".mv-workspace__title", { hasText: "Banking & Scale" }).waitFor();
  return page;
}

// Served to a browser, the statement is picked in the browser's file chooser and sent along.
async function importFile(page: Page, path: string): Promise<void> {
  const chooser = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Kontoauszug importieren" }).first().click();
  await (await chooser).setFiles(path);
}

// The page at both window sizes, from its top and at its end: the frame scrolls its main
// column, so a full-page picture would show only the window.
async function screenshots(page: Page, name: string): Promise<void> {
  const scrollMain = (to: "top" | "end") =>
    page.evaluate((where) => {
      for (const element of document.querySelectorAll<HTMLElement>("*")) {
        if (element.scrollHeight > element.clientHeight + 1 && /auto|scroll/.test(getComputedStyle(element).overflowY)) {
          element.scrollTop = where === "top" ? 0 : element.scrollHeight;
        }
      }
    }, to);
  for (const [width, height] of [
    [1280, 800],
    [1920, 1080],
  ]) {
    await page.setViewportSize({ width, height });
    await scrollMain("top");
    await page.screenshot({ path: `${artifacts}${name}-${width}.png` });
    await scrollMain("end");
    await page.screenshot({ path: `${artifacts}${name}-${width}-end.png` });
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}

describe("the banking page of a signed-in user", () => {
  let hosted: HostedBackend;
  let served: Served;
  let page: Page;
  let path: string;

  beforeAll(async () => {
    served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-banking-${process.pid}` });
    hosted = await startHostedBackend(served.home, seed);
    await completeIdentity(served);
    await signInServed(served, hosted, user);
    path = join(served.home, "Kontoauszug März.csv");
    writeFileSync(path, statement);
    page = await openBanking(served);
  });
  afterAll(async () => {
    await served?.stop();
    await hosted?.stop();
  });

  it("imports the statement, follows its month and lists it; a second import adds nothing", async () => {
    await page.getByText("Cloud-Modus aktiv").waitFor();
    await importFile(page, path);
    const result = page.getByTestId("banking-result");
    await result.waitFor();
    expect(await result.textContent()).toBe(
      "Kontoauszug März.csv: 4 neue Buchungen übernommen, 0 bereits vorhanden (4 Zeilen in der Datei).",
    );
    expect(await page.getByTestId("banking-month").textContent()).toBe("März 2024");
    const listed = page.locator(".mv-banking-imports__month").first();
    await listed.waitFor();
    expect(bare(await listed.locator(".mv-banking-imports__count").textContent())).toBe("1 Auszug · 4 Zeilen");
    await listed.getByText("Kontoauszug März.csv").click();
    expect(bare(await listed.locator(".mv-banking-import__facts dd").last().textContent())).toBe(
      "CSV · 4 gelesen · 4 übernommen · 0 Duplikate",
    );
    await screenshots(page, "banking-imported");

    await importFile(page, path);
    await page.getByText("Kontoauszug März.csv: 0 neue Buchungen übernommen, 4 bereits vorhanden (4 Zeilen in der Datei).").waitFor();
    // The cloud account knows the statement: no second import is kept.
    expect(bare(await listed.locator(".mv-banking-imports__count").textContent())).toBe("1 Auszug · 4 Zeilen");
  }, 150_000);

  it("shows the month's cash flow and moves a booking to another category", async () => {
    const vessel = page.getByTestId("banking-vessel");
    await vessel.getByText("Netto-Cashflow").waitFor();
    expect(bare(await vessel.textContent())).toBe("Netto-Cashflow1.212,50 €98,3% Marge");
    const software = page.locator(".mv-banking-category__head", { hasText: "Software" });
    await software.click();
    const choice = page.getByRole("combobox", { name: "Kategorie für „Adobe Abo“" });
    expect(await page.locator(".mv-banking-row", { hasText: "Adobe Abo" }).getByText("65% sicher").count()).toBe(1);
    await choice.selectOption({ label: "Büro" });
    // Saved and loaded again: the booking now stands under Büro, certain.
    const office = page.locator(".mv-banking-category__head", { hasText: "Büro" });
    await office.waitFor();
    expect(await page.locator(".mv-banking-category__head", { hasText: "Software" }).count()).toBe(0);
    await office.click();
    await page.getByRole("combobox", { name: "Kategorie für „Adobe Abo“" }).waitFor();
    expect(await page.locator(".mv-banking-row", { hasText: "Adobe Abo" }).getByText(/sicher/).count()).toBe(0);
    await screenshots(page, "banking-month");
  }, 150_000);

  it("shows the growth level the last 30 days' income earns", async () => {
    const today = new Date();
    const day = `${today.getFullYear()}-${String(today.getMonth() + 1).padStart(2, "0")}-${String(today.getDate()).padStart(2, "0")}`;
    const recent = join(served.home, "Kontoauszug aktuell.csv");
    writeFileSync(recent, `Datum,Beschreibung,Betrag
${day},Kundenzahlung Keramik,"1.750,00"
`);
    await importFile(page, recent);
    await page.getByText("Kontoauszug aktuell.csv: 1 neue Buchungen übernommen, 0 bereits vorhanden (1 Zeilen in der Datei).").waitFor();
    await page.evaluate(() => (window.location.hash = "#/growth"));
    const toNext = page.getByTestId("growth-to-next");
    await toNext.waitFor();
    expect(bare(await toNext.textContent())).toBe("50% bis Level 3 · Formation · noch 750,00 €");
    expect(await page.locator(".mv-growth-hero__line").textContent()).toBe("Level 2 · Awakening");
    await screenshots(page, "growth");
    await page.evaluate(() => (window.location.hash = "#/banking"));
    await page.locator(".mv-workspace__title", { hasText: "Banking & Scale" }).waitFor();
  }, 150_000);

  it("reports its figures", async () => {
    // A month of 2,000 bookings: from the switch to that month until its groups are painted,
    // then until the largest category's rows are.
    const rows = Array.from({ length: 2000 }, (_, i) => `2023-06-${String(1 + (i % 30)).padStart(2, "0")},Posten ${i},-${1 + (i % 90)}.${10 + (i % 90)},P${i}`);
    const big = join(served.home, "Juni.csv");
    writeFileSync(big, `Datum,Beschreibung,Betrag,Transaktions-ID\n${rows.join("\n")}\n`);
    await importFile(page, big);
    await page.getByText(/^Juni.csv: 2000 neue Buchungen/).waitFor({ timeout: 60_000 });
    await page.getByRole("button", { name: "Vorheriger Monat" }).click();
    await page.getByRole("button", { name: "Nächster Monat" }).click();
    const started = await page.evaluate(() => performance.now());
    const head = page.locator(".mv-banking-monthgroup .mv-banking-group__head").first();
    await head.getByText("2000 Buchungen").waitFor();
    const groupsMs = (await page.evaluate(() => new Promise<number>((done) => requestAnimationFrame(() => done(performance.now()))))) - started;
    const opening = await page.evaluate(() => performance.now());
    await page.locator(".mv-banking-category__head").first().click();
    await page.locator(".mv-banking-row").nth(99).waitFor();
    const rowsMs = (await page.evaluate(() => new Promise<number>((done) => requestAnimationFrame(() => done(performance.now()))))) - opening;
    const figures = { monthOf2000GroupsPaintedMs: Math.round(groupsMs), largestCategoryRowsPaintedMs: Math.round(rowsMs) };
    writeFileSync(`${artifacts}banking-figures.json`, `${JSON.stringify(figures, null, 2)}\n`);
    console.log(JSON.stringify(figures));
    expect(figures.monthOf2000GroupsPaintedMs).toBeGreaterThan(0);
  }, 150_000);

  it("shows why a file is refused", async () => {
    const refused = join(served.home, "export.csv");
    writeFileSync(refused, "Buchungsdatum;Verwendungszweck;Betrag\n2024-03-01;Kaffee;-4,50\n");
    await importFile(page, refused);
    await page.getByRole("alert").getByText('Spalte "date/datum" wurde in der Kopfzeile nicht gefunden.').waitFor();
    expect(await page.getByTestId("banking-result").count()).toBe(0);
    await page.screenshot({ path: `${artifacts}banking-refused.png` });
  }, 150_000);

  it("imports a statement dropped on the bookings card", async () => {
    const card = page.locator(".mv-drop-zone", { hasText: "Transaktionen" });
    await card.getByText("Oder Dateien hierher ziehen.").waitFor();
    const dropped = Buffer.from("Datum,Beschreibung,Betrag\n2024-04-02,Kundenzahlung Weber,\"310,00\"\n");
    await dragFileOver(card, "Kontoauszug April.csv", dropped, "hover");
    await card.getByText("Zum Hinterlegen loslassen").waitFor();
    await screenshots(page, "banking-drop");
    await dragFileOver(card, "Kontoauszug April.csv", dropped);
    await page.getByText("Kontoauszug April.csv: 1 neue Buchungen übernommen, 0 bereits vorhanden (1 Zeilen in der Datei).").waitFor();
    expect(await page.getByTestId("banking-month").textContent()).toBe("April 2024");
    expect(await card.getByText("Zum Hinterlegen loslassen").count()).toBe(0);
  }, 150_000);
});

describe("a hosted import killed between its pages", () => {
  let hosted: HostedBackend;
  let served: Served;
  const env = { MIREVAST_CREDENTIAL_SCOPE: `e2e-banking-kill-${process.pid}` };

  beforeAll(async () => {
    served = await startServe(env);
    hosted = await startHostedBackend(served.home, seed);
    await completeIdentity(served);
  });
  afterAll(async () => {
    await served?.stop();
    await hosted?.stop();
  });

  // A table as the user sees it at the backend itself.
  async function hostedRows<T>(token: string, query: string): Promise<T[]> {
    const answer = await fetch(`${hosted.url}/rest/v1/${query}`, {
      headers: { apikey: hosted.publishableKey, Authorization: `Bearer ${token}` },
    });
    return (await answer.json()) as T[];
  }

  it("is listed as unfinished after the restart until its repeat finishes it, also across a reload", async () => {
    const token = await signInServed(served, hosted, user);
    const rows = Array.from({ length: 20_000 }, (_, i) => `2023-0${1 + (i % 9)}-1${i % 10},Posten ${i},-1.${10 + (i % 90)},L${i}`);
    const path = join(served.home, "Lang.csv");
    writeFileSync(path, `Datum,Beschreibung,Betrag,Transaktions-ID\n${rows.join("\n")}\n`);
    const importing = served.invoke("import_bank_statement_cloud", { sourcePath: path }).catch(() => null);
    // Killed once a page after the first is in, while the others go.
    const started = Date.now();
    while ((await hostedRows(token, "banking_transactions?select=id&offset=2000&limit=1")).length === 0 && Date.now() - started < 60_000) {
      await new Promise((done) => setTimeout(done, 20));
    }
    process.kill(served.pid, "SIGKILL");
    await importing;
    const [cut] = await hostedRows<{ id: string; row_count: number }>(token, "banking_imports?select=id,row_count");
    expect(cut.row_count).toBeLessThan(rows.length);

    served = await startServe(env, { home: served.home });
    const listed = (await ok(served, "list_cloud_bank_imports")) as { id: string; incomplete: boolean }[];
    expect(listed.map(({ id, incomplete }) => ({ id, incomplete }))).toEqual([{ id: cut.id, incomplete: true }]);
    const page = await chromium.newPage(1280, 800);
    await markGreetingsSeen(page);
    await page.goto(served.address);
    await page.evaluate(() => (window.location.hash = "#/banking"));
    const entry = page.locator(".mv-banking-import__head", { hasText: "Lang.csv" });
    expect(bare(await entry.textContent())).toMatch(/^Lang\.csv\d+ Zeilen · unvollständig — bitte erneut importieren$/);
    await screenshots(page, "banking-unfinished");

    // Reloaded while the repeat runs, the page shows it running and then its result by itself.
    await importFile(page, path);
    await page.getByRole("button", { name: /^Importiere… [\d.]+ \/ [\d.]+$/ }).first().waitFor({ timeout: 60_000 });
    await page.reload();
    await page.getByRole("button", { name: /^Importiere…/ }).first().waitFor({ timeout: 30_000 });
    await entry.getByText(`${rows.length} Zeilen`).waitFor({ timeout: 120_000 });
    await page.getByRole("button", { name: "Kontoauszug importieren" }).first().waitFor();
    expect(await page.getByText("unvollständig — bitte erneut importieren").count()).toBe(0);
    await page.close();
  }, 240_000);
});

// The shipped build keeps bank statements in the cloud account: signed out, the page asks for
// the sign-in where the user acts, and no file is chosen for nothing.
describe("the banking page signed out", () => {
  let served: Served;
  let page: Page;

  beforeAll(async () => {
    served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-banking-out-${process.pid}` });
    await completeIdentity(served);
    page = await openBanking(served);
  });
  afterAll(async () => {
    await served?.stop();
  });

  it("says the import needs the sign-in, from either button and for a dropped file, and leads to it", async () => {
    let chooserOpened = false;
    page.on("filechooser", () => (chooserOpened = true));
    const needed = page.getByRole("alert").getByText("Bitte melde dich an, um Kontoauszüge zu importieren: Bankdaten liegen in deinem Cloud-Konto.");
    const buttons = page.getByRole("button", { name: "Kontoauszug importieren" });
    for (const index of [0, 1]) {
      await page.evaluate(() => (window.location.hash = "#/banking"));
      await buttons.nth(index).click();
      await needed.waitFor();
      // In the window, not above it where the other button left the view.
      await page.waitForFunction((element) => {
        const box = element!.getBoundingClientRect();
        return box.top >= 0 && box.bottom <= window.innerHeight;
      }, await needed.elementHandle());
      await page.reload();
      await page.locator(".mv-workspace__title", { hasText: "Banking & Scale" }).waitFor();
    }
    const card = page.locator(".mv-drop-zone", { hasText: "Transaktionen" });
    await dragFileOver(card, "Kontoauszug.csv", Buffer.from("Datum,Beschreibung,Betrag\n2024-04-02,Weber,\"310,00\"\n"));
    await needed.waitFor();
    await screenshots(page, "banking-signed-out");
    expect(chooserOpened).toBe(false);
    expect(await served.invoke("list_bank_imports").then((answer) => answer.body)).toEqual([]);
    await page.getByRole("alert").getByRole("button", { name: "Anmelden" }).click();
    await page.locator("#mv-settings-category", { hasText: "Cloud-Verbindung" }).waitFor();
  }, 150_000);
});
