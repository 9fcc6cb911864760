import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { bare, shootAtEverySize, windowSizes } from "./pageFit";
import { ok, startServe, type Served } from "./serve";

// The ranking page and the e-mail card against serve mode, signed in to the loopback backend
// whose ranking board holds 1,234 generated accounts.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const organization = "5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
const user = { email: "rita@example.test", password: "rita-rangliste-1" };
const seed = {
  serve: ["identity", "research"],
  organizations: [{ id: organization, name: "Rita Rüstig" }],
  users: [{ ...user, id: "3e2d1c0b-5a4f-4e3d-9c2b-1a0f9e8d7c6b", memberships: [{ organization_id: organization, role: "owner" }] }],
};
let chromium: OpenBrowser;

beforeAll(async () => {
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
});
afterAll(async () => {
  await chromium?.close();
});

describe("the ranking page of a signed-in user", () => {
  let hosted: HostedBackend;
  let served: Served;
  let page: Page;

  beforeAll(async () => {
    served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-ranking-${process.pid}` });
    hosted = await startHostedBackend(served.home, seed);
    await completeIdentity(served);
    await signInServed(served, hosted, user);
    page = await chromium.newPage(1280, 800);
    await markGreetingsSeen(page);
    await page.goto(served.address);
    await page.evaluate(() => (window.location.hash = "#/ranking"));
    await page.locator(".mv-workspace__title", { hasText: "Rangliste" }).waitFor();
  });
  afterAll(async () => {
    await served?.stop();
    await hosted?.stop();
  });

  it("declines the invitation into a private profile", async () => {
    await page.getByRole("dialog").waitFor();
    await shootAtEverySize(page, `${artifacts}ranking-invitation`);
    await page.getByRole("button", { name: "Nicht teilnehmen" }).click();
    await page.getByRole("dialog").waitFor({ state: "detached" });
    const me = (await ok(served, "ranking_me", { period: "current" })) as { visibility: string };
    expect(me.visibility).toBe("private");
  }, 120_000);

  it("shows the figures, the podium and pages past 25", async () => {
    await page.locator(".mv-ranking-summary__card", { hasText: "Gelistete Accounts" }).getByText("1.234").waitFor();
    await page.getByTestId("ranking-podium").waitFor();
    await page.getByText("Platz 1").first().waitFor();
    const paging = page.locator(".mv-ranking-paging span");
    expect(bare(await paging.textContent())).toBe("1–25 von 1.234");
    await shootAtEverySize(page, `${artifacts}ranking-board`);
    await page.getByRole("button", { name: "Weiter" }).click();
    await expect.poll(async () => bare(await paging.textContent())).toBe("26–50 von 1.234");
    await expect.poll(() => page.getByTestId("ranking-podium").count()).toBe(0);
    await expect.poll(() => page.locator(".mv-ranking-list tbody tr").count()).toBe(25);
    await shootAtEverySize(page, `${artifacts}ranking-page-two`);
  }, 120_000);

  it("offers the test e-mail through the cloud before any key of the user's own is stored", async () => {
    await page.evaluate(() => (window.location.hash = "#/settings"));
    await page.locator(".mv-settings__category", { hasText: "Integrationen" }).click();
    const card = page.locator(".mv-settings-card", { hasText: "Resend (E-Mail)" });
    await card.getByText("Nicht konfiguriert").waitFor();
    await card.getByText("Mit aktiver Cloud geht die Test-E-Mail über dein Cloud-Konto — ein eigener Schlüssel ist dafür nicht nötig.").waitFor();
    await card.getByLabel("Absender (muss eine bei Resend verifizierte Domain sein)").fill("rita@example.test");
    await card.getByLabel("Empfänger für Test-E-Mail").fill("kunde@example.test");
    await card.getByRole("button", { name: "Test-E-Mail senden" }).click();
    await card.getByText("Gesendet", { exact: true }).waitFor();
    await page.evaluate(() => (window.location.hash = "#/ranking"));
    await page.locator(".mv-workspace__title", { hasText: "Rangliste" }).waitFor();
  }, 120_000);

  it("sends the test e-mail from the settings", async () => {
    await ok(served, "save_provider_api_key", { provider: "resend", apiKey: "re_test_key_1234" });
    await page.evaluate(() => (window.location.hash = "#/settings"));
    await page.locator(".mv-settings__category", { hasText: "Integrationen" }).click();
    await page.getByText("Konfiguriert (••••1234)").waitFor();
    await page.getByLabel("Absender (muss eine bei Resend verifizierte Domain sein)").fill("rita@example.test");
    await page.getByLabel("Empfänger für Test-E-Mail").fill("kunde@example.test");
    await page.getByRole("button", { name: "Test-E-Mail senden" }).click();
    await page.getByText("Gesendet", { exact: true }).waitFor();
    await page.getByText("Resend (E-Mail)").scrollIntoViewIfNeeded();
    for (const [width, height] of windowSizes) {
      await page.setViewportSize({ width, height });
      await page.screenshot({ path: `${artifacts}ranking-email-${width}x${height}.png` });
    }
  }, 120_000);
});

describe("the ranking page of a signed-out user", () => {
  let served: Served;
  let page: Page;

  beforeAll(async () => {
    served = await startServe();
    await completeIdentity(served);
    page = await chromium.newPage(1280, 800);
    await markGreetingsSeen(page);
    await page.goto(served.address);
    await page.evaluate(() => (window.location.hash = "#/ranking"));
  });
  afterAll(async () => {
    await served?.stop();
  });

  it("says the board needs the sign-in and leads there", async () => {
    await page.getByText("Bitte melde dich an, um die Rangliste zu sehen.", { exact: false }).waitFor();
    expect(await page.getByText("Rangliste wird geladen …").count()).toBe(0);
    await shootAtEverySize(page, `${artifacts}ranking-signed-out`);
    await page.getByRole("button", { name: "Zur Anmeldung" }).click();
    await page.locator(".mv-settings__category--current", { hasText: "Cloud-Verbindung" }).waitFor();
  }, 60_000);
});
