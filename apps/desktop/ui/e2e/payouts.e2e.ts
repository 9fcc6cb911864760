import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { countFrames, expectIdle, nodesUnder } from "./idleFrames";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { startServe, type Served } from "./serve";
import { bare, shootAtEverySize } from "./pageFit";
import { fieldNote, typeIntoField } from "./typing";

// The payouts page against serve mode: a signed-in user of the loopback backend records payouts
// in the cloud account, and a create whose answer is lost is retried into one payout.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const organization = "6c1f0a2e-3b4d-4e5f-9a8b-7c6d5e4f3a2b";
const user = { email: "pia@example.test", password: "pia-podcast-1" };
const seed = {
  serve: ["identity", "payouts"],
  organizations: [{ id: organization, name: "Pia Podcast" }],
  users: [{ ...user, id: "1d2c3b4a-5f6e-4a7b-8c9d-0e1f2a3b4c5d", memberships: [{ organization_id: organization, role: "owner" }] }],
  // The second payout is booked and its answer then cut off.
  faults: [{ method: "POST", path_prefix: "/rest/v1/rpc/create_payout", action: "serve_then_cut", skip: 1, times: 1 }],
};
let chromium: OpenBrowser;

beforeAll(async () => {
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
});
afterAll(async () => {
  await chromium?.close();
});

describe("the payouts page of a signed-in user", () => {
  let hosted: HostedBackend;
  let served: Served;
  let page: Page;
  let token: string;

  const payouts = async () => {
    const response = await fetch(`${hosted.url}/rest/v1/payouts?select=id,amount_cents,agent_operation_id`, {
      headers: { apikey: hosted.publishableKey, Authorization: `Bearer ${token}` },
    });
    return (await response.json()) as Record<string, unknown>[];
  };

  beforeAll(async () => {
    served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-payouts-${process.pid}` });
    hosted = await startHostedBackend(served.home, seed);
    await completeIdentity(served);
    token = await signInServed(served, hosted, user);
    page = await chromium.newPage(1280, 800);
    await page.addInitScript(countFrames);
    await markGreetingsSeen(page);
    await page.goto(served.address);
    await page.evaluate(() => (window.location.hash = "#/payouts"));
    await page.locator(".mv-workspace__title", { hasText: "Payouts" }).waitFor();
  });
  afterAll(async () => {
    await served?.stop();
    await hosted?.stop();
  });

  it("starts empty, fits both windows and draws nothing while idle", async () => {
    await page.getByText("Cloud-Modus aktiv").waitFor();
    await page.getByText("Noch keine Payouts erfasst.").waitFor();
    await page.getByText("noch keine Auszahlung erfasst").waitFor();
    await shootAtEverySize(page, `${artifacts}payouts-empty`);
    await page.setViewportSize({ width: 1280, height: 800 });
    // The rings' comet and the frame's orb included: once the user is away, no frame at all.
    await expectIdle(page);
  }, 120_000);

  it("lists a payout typed by hand, and retries a lost answer into one payout", async () => {
    await page.getByLabel("Betrag (z. B. 4300,00)").fill("4300,00");
    await page.getByRole("button", { name: "Payout hinzufügen" }).click();
    const row = page.locator(".mv-payout-row", { hasText: "4.300,00 €" });
    await row.waitFor();
    expect(await payouts()).toHaveLength(1);

    await page.getByLabel("Betrag (z. B. 4300,00)").fill("120,50");
    await page.getByRole("button", { name: "Payout hinzufügen" }).click();
    await page
      .getByText("Die Antwort ist nicht angekommen. Ob die Auszahlung angelegt wurde, ist offen. Erneut versuchen ist sicher — es entsteht keine zweite.")
      .waitFor();
    expect(await payouts()).toHaveLength(2);
    await shootAtEverySize(page, `${artifacts}payouts-lost-answer`);
    await page.setViewportSize({ width: 1280, height: 800 });

    await page.getByRole("button", { name: "Erneut versuchen" }).first().click();
    await page.locator(".mv-payout-row", { hasText: "120,50 €" }).waitFor();
    await expect.poll(async () => (await payouts()).length).toBe(2);
    const booked = await payouts();
    expect(booked.map((payout) => payout.amount_cents).sort()).toEqual([12050, 430000]);
    expect(bare(await page.locator(".mv-payout-rings__total").textContent())).toBe("4.420,50 €");
    await shootAtEverySize(page, `${artifacts}payouts-list`);
  }, 150_000);

  it("reads an amount typed in the plain form and sends none it cannot read or that is zero", async () => {
    const amount = page.getByLabel("Betrag (z. B. 4300,00)");
    const add = page.getByRole("button", { name: "Payout hinzufügen" });
    for (const [typed, shown, note] of [
      ["12,345", "12,345", "Höchstens zwei Nachkommastellen, nicht übernommen."],
      ["0", "0,00", "Bitte einen Betrag größer als 0,00 € eingeben."],
    ]) {
      await typeIntoField(amount, typed);
      await add.click();
      expect(await amount.inputValue()).toBe(shown);
      expect(await fieldNote(amount)).toBe(note);
    }
    expect(await payouts()).toHaveLength(2);

    await typeIntoField(amount, "1234.56");
    expect(await amount.inputValue()).toBe("1234,56");
    await add.click();
    await page.locator(".mv-payout-row", { hasText: "1.234,56 €" }).waitFor();
    expect((await payouts()).map((payout) => payout.amount_cents)).toContain(123456);
    expect(await amount.inputValue()).toBe("");
  }, 120_000);

  it("pages 250 more payouts with their count and compares the months beside the list", async () => {
    const month = new Date().toISOString().slice(0, 7);
    const rows = Array.from({ length: 250 }, (_, i) => ({
      organization_id: organization,
      id: `e2e-payout-${i}`,
      occurred_on: `${month}-01`,
      amount_cents: 100 + i,
      currency: "EUR",
      source: "manual",
      description: `Auszahlung ${i}`,
    }));
    const response = await fetch(`${hosted.url}/rest/v1/payouts`, {
      method: "POST",
      headers: { apikey: hosted.publishableKey, Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
      body: JSON.stringify(rows),
    });
    expect(response.status).toBeLessThan(300);
    await page.reload();
    await page.getByText("1–20 von 253").waitFor({ timeout: 30_000 });
    expect(await page.locator(".mv-payout-row").count()).toBe(20);
    const listNodes = await nodesUnder(page, ".mv-payout-list");
    console.log(JSON.stringify({ payoutsListNodes: listNodes }));
    expect(listNodes).toBeLessThan(2000);
    await page.getByRole("button", { name: "Weiter" }).click();
    await page.getByText("21–40 von 253").waitFor();
    await shootAtEverySize(page, `${artifacts}payouts-paged`);
  }, 120_000);
});
