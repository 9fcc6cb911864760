import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { startHostedBackend, type HostedBackend } from "./hostedBackend";
import { ok, startServe, type Served } from "./serve";

// The banking page against serve mode: a signed-in user imports a statement into the cloud
// account, sees what landed and the month of its newest booking, and importing it again adds
// nothing.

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

const bare = (text: string | null) => (text ?? "").replaceAll("\u00a0", " ");

// Served to a browser, the file dialog is the browser's prompt for a path on this machine.
async function importFile(page: Page, path: string): Promise<void> {
  page.once("dialog", (dialog) => void dialog.accept(path));
  await page.getByRole("button", { name: "Kontoauszug importieren" }).click();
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
    await ok(served, "save_cloud_settings", {
      cloudSettings: { enabled: true, supabaseUrl: hosted.url, supabaseAnonKey: hosted.publishableKey, functionsBaseUrl: `${hosted.url}/functions/v1` },
    });
    await ok(served, "cloud_login", user);
    path = join(served.home, "Kontoauszug März.csv");
    writeFileSync(path, statement);
    page = await chromium.newPage(1280, 800);
    await markGreetingsSeen(page);
    await page.goto(served.address);
    await page.evaluate(() => (window.location.hash = "#/banking"));
    await page.locator(".mv-workspace__title", { hasText: "Banking & Scale" }).waitFor();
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
    for (const [width, height] of [
      [1280, 800],
      [1920, 1080],
    ]) {
      await page.setViewportSize({ width, height });
      await page.screenshot({ path: `${artifacts}banking-imported-${width}.png` });
    }
    await page.setViewportSize({ width: 1280, height: 800 });

    await importFile(page, path);
    await page.getByText("Kontoauszug März.csv: 0 neue Buchungen übernommen, 4 bereits vorhanden (4 Zeilen in der Datei).").waitFor();
    // The cloud account knows the statement: no second import is kept.
    expect(bare(await listed.locator(".mv-banking-imports__count").textContent())).toBe("1 Auszug · 4 Zeilen");
  }, 150_000);

  it("shows why a file is refused", async () => {
    const refused = join(served.home, "export.csv");
    writeFileSync(refused, "Buchungsdatum;Verwendungszweck;Betrag\n2024-03-01;Kaffee;-4,50\n");
    await importFile(page, refused);
    await page.getByRole("alert").getByText('Spalte "date/datum" wurde in der Kopfzeile nicht gefunden.').waitFor();
    expect(await page.getByTestId("banking-result").count()).toBe(0);
    await page.screenshot({ path: `${artifacts}banking-refused.png` });
  }, 150_000);
});
