import { mkdirSync, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity } from "./greetings";
import { shootAtEverySize } from "./pageFit";
import { ok, startServe, type Served } from "./serve";
import { integrationCard, openIntegrations } from "./settingsPage";
import { fakeBrowserProfile, startShopDouble, type ShopDouble } from "./shopDouble";

// The shop card against serve mode: without a stored secret it says what connecting needs and
// keeps the button off; the saved credentials come back normalised and enable it. Then the
// development program connects the store's stand-in through the fake default browser, and the
// card shows the connected shop.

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

describe("the connected shop card", () => {
  let store: ShopDouble;
  let connected: Served;
  let shopPage: Page;

  beforeAll(async () => {
    store = await startShopDouble();
    const home = mkdtempSync(join(tmpdir(), "mirevast-e2e-shop-"));
    connected = await startServe(
      {
        MIREVAST_CREDENTIAL_SCOPE: `e2e-shop-connected-${process.pid}`,
        MIREVAST_TEST_CONNECT_TO: store.connectTo,
        MIREVAST_TEST_CA_FILE: store.caFile,
        ...fakeBrowserProfile(home),
      },
      { binary: process.env.MIREVAST_DEVELOPMENT_BINARY, home },
    );
    await completeIdentity(connected);
    await ok(connected, "save_shopify_credentials", { shopDomain: "demo", clientId: "id", clientSecret: "s3" });
    await ok(connected, "connect_shopify");
    shopPage = await openIntegrations(chromium, connected);
  });
  afterAll(async () => {
    await connected?.stop();
    await store?.stop();
  });

  it("shows the shop, its domain and scope, and disconnects", async () => {
    const shop = integrationCard(shopPage, "Shopify verbinden");
    await shop.getByText("demo.myshopify.com · Scope: read_orders").waitFor();
    await shop.getByText("Demo", { exact: true }).waitFor();
    await shop.getByText("Verbunden").waitFor();
    await shootAtEverySize(shopPage, `${artifacts}shop-connected`, { fullPage: true });
    await shop.getByRole("button", { name: "Trennen" }).click();
    await shop.getByLabel("Shop-Domain").waitFor();
    expect(await ok(connected, "get_shopify_status")).toBe("ready");
  });
});
