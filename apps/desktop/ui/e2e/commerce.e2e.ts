import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { startServe, type Served } from "./serve";
import { bare, shootAtEverySize } from "./pageFit";
import { fieldNote, typeIntoField } from "./typing";

// The commerce page of a signed-in user without a shop: a subscription typed in the German way
// lands in the cloud account in cents and counts towards the monthly revenue.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const organization = "2b7e4c1a-9d3f-4a6b-8e5c-1f0a2d3c4b5e";
const user = { email: "lea@example.test", password: "lea-laden-1" };
const seed = {
  serve: ["identity", "subscriptions"],
  organizations: [{ id: organization, name: "Lea Laden" }],
  users: [{ ...user, id: "7a6b5c4d-3e2f-4a1b-9c8d-7e6f5a4b3c2d", memberships: [{ organization_id: organization, role: "owner" }] }],
};

let chromium: OpenBrowser;
let hosted: HostedBackend;
let served: Served;
let page: Page;
let token: string;
const problems: string[] = [];

beforeAll(async () => {
  served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-commerce-${process.pid}` });
  hosted = await startHostedBackend(served.home, seed);
  await completeIdentity(served);
  token = await signInServed(served, hosted, user);
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
  page = await chromium.newPage(1280, 800);
  page.on("pageerror", (error) => problems.push(error.message));
  await markGreetingsSeen(page);
  await page.goto(served.address);
  await page.evaluate(() => (window.location.hash = "#/commerce"));
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
  await hosted?.stop();
});

const subscriptions = async () => {
  const response = await fetch(`${hosted.url}/rest/v1/commerce_customer_subscriptions?select=plan_name,amount_cents,interval`, {
    headers: { apikey: hosted.publishableKey, Authorization: `Bearer ${token}` },
  });
  return (await response.json()) as Record<string, unknown>[];
};

describe("the commerce page of a signed-in user", () => {
  it("shows that no shop is connected and starts without subscriptions", async () => {
    await page.getByText("Kein Shopify-Shop verbunden").waitFor();
    await page.getByText("Noch keine Abonnements erfasst.").waitFor();
    await page.getByText("MRR (aktiv)").waitFor();
    expect(await page.getByText("Abonnements", { exact: true }).count()).toBeGreaterThan(0);
    await shootAtEverySize(page, `${artifacts}commerce-empty`, { fullPage: true });
  });

  it("adds 49,00 as 4900 cents in the cloud and counts it in the MRR", async () => {
    await page.getByRole("button", { name: "Abonnement hinzufügen" }).click();
    await page.getByLabel("Kundenname").fill("Anna");
    await page.getByLabel("Plan").fill("Pro");
    await page.getByLabel("Betrag (z.B. 49,00)").fill("49,00");
    await page.getByRole("button", { name: "Hinzufügen", exact: true }).click();
    await page.getByText("Pro · 49,00 € · monatlich").waitFor();
    await page.waitForFunction(() => document.querySelector("[data-testid=commerce-mrr]")?.textContent?.replaceAll("\u00a0", " ") === "49,00 €");
    expect(bare(await page.getByTestId("commerce-mrr").textContent())).toBe("49,00 €");
    expect(await subscriptions()).toEqual([{ plan_name: "Pro", amount_cents: 4900, interval: "monthly" }]);
    await shootAtEverySize(page, `${artifacts}commerce-one`, { fullPage: true });
    expect(problems).toEqual([]);
  });

  it("reads an amount typed in the plain form, and keeps the form with a note for one it cannot read", async () => {
    await page.getByRole("button", { name: "Abonnement hinzufügen" }).click();
    await page.getByLabel("Kundenname").fill("Jonas");
    await page.getByLabel("Plan").fill("Basis");
    const amount = page.getByLabel("Betrag (z.B. 49,00)");
    await typeIntoField(amount, "19,9,0");
    await page.getByRole("button", { name: "Hinzufügen", exact: true }).click();
    expect(await fieldNote(amount)).toBe("Kein gültiger Betrag, nicht übernommen. So geht es: 68 oder 1.234,56");
    expect(await subscriptions()).toHaveLength(1);

    await typeIntoField(amount, "19.5");
    expect(await amount.inputValue()).toBe("19,50");
    await page.getByRole("button", { name: "Hinzufügen", exact: true }).click();
    await page.getByText("Basis · 19,50 € · monatlich").waitFor();
    expect(await subscriptions()).toContainEqual({ plan_name: "Basis", amount_cents: 1950, interval: "monthly" });
    await page.waitForFunction(() => document.querySelector("[data-testid=commerce-mrr]")?.textContent?.replaceAll("\u00a0", " ") === "68,50 €");
    expect(problems).toEqual([]);
  });

  it("keeps a weekly subscription the form offers, and it adds nothing to the MRR", async () => {
    await page.getByRole("button", { name: "Abonnement hinzufügen" }).click();
    await page.getByLabel("Kundenname").fill("Café Kiel");
    await page.getByLabel("Plan").fill("Brötchen");
    await page.getByLabel("Betrag (z.B. 49,00)").fill("18,00");
    await page.getByRole("combobox", { name: "Intervall" }).selectOption({ label: "Wöchentlich" });
    await page.getByRole("button", { name: "Hinzufügen", exact: true }).click();
    await page.getByText("Brötchen · 18,00 € · wöchentlich").waitFor();
    expect(await page.getByRole("alert").count()).toBe(0);
    expect(bare(await page.getByTestId("commerce-mrr").textContent())).toBe("68,50 €");
    expect(await subscriptions()).toContainEqual({ plan_name: "Brötchen", amount_cents: 1800, interval: "weekly" });
    expect(problems).toEqual([]);
  });
});
