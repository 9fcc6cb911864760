import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity } from "./greetings";
import { shootAtEverySize } from "./pageFit";
import { startServe, type Served } from "./serve";
import { integrationCard, openIntegrations } from "./settingsIntegrations";

// The shop card against serve mode: without a stored secret it says what connecting needs and
// keeps the button off; the saved credentials come back normalised and enable it.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));

let chromium: OpenBrowser;
let served: Served;
let page: Page;

beforeAll(async () => {
  chromium = await openBrowser();
  served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-shop-${process.pid}` });
  await completeIdentity(served);
  mkdirSync(artifacts, { recursive: true });
  page = await openIntegrations(chromium, served);
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
});

describe("the shop card", () => {
  it("asks for all three credentials and normalises the saved domain", async () => {
    const shop = integrationCard(page, "Shopify verbinden");
    await page.getByText("Shopify-Shop verbinden.").waitFor();
    await shop.getByText("Shop-Domain, Client-ID und Client-Secret werden benötigt, bevor „Verbinden“ funktioniert.").waitFor();
    expect(await shop.getByRole("button", { name: "Mit Shopify verbinden" }).isDisabled()).toBe(true);
    await shootAtEverySize(page, `${artifacts}shop-empty`, { fullPage: true });

    await shop.getByLabel("Shop-Domain").fill("  https://demo/ ");
    await shop.getByLabel("Client-ID").fill("id");
    await shop.getByLabel("Client-Secret", { exact: false }).fill(" s3 ");
    await shop.getByRole("button", { name: "Zugangsdaten speichern" }).click();
    await shop.getByText("bereits hinterlegt", { exact: false }).waitFor();
    expect(await shop.getByLabel("Shop-Domain").inputValue()).toBe("demo.myshopify.com");
    await shop.getByRole("button", { name: "Mit Shopify verbinden" }).and(page.locator(":enabled")).waitFor();
    await shootAtEverySize(page, `${artifacts}shop-ready`, { fullPage: true });
  });
});
