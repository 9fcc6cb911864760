import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity } from "./greetings";
import { startServe, type Served } from "./serve";
import { integrationCard, openIntegrations } from "./settingsPage";

// The social cards against serve mode: the app's credentials saved through the card enable its
// connect button and leave the secret field blank with the kept-if-blank hint.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));

let chromium: OpenBrowser;
let served: Served;
let page: Page;

beforeAll(async () => {
  chromium = await openBrowser();
  served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-social-${process.pid}` });
  await completeIdentity(served);
  mkdirSync(artifacts, { recursive: true });
  page = await openIntegrations(chromium, served);
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
});

const socialCard = (title: string): Locator => integrationCard(page, title);

async function shoot(name: string): Promise<void> {
  for (const [width, height] of [
    [1280, 800],
    [1920, 1080],
  ]) {
    await page.setViewportSize({ width, height });
    await page.screenshot({ path: `${artifacts}social-${name}-${width}.png`, fullPage: true });
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}

describe("the social cards", () => {
  it("saves the Instagram app's credentials and may connect", async () => {
    const instagram = socialCard("Instagram verbinden");
    await instagram.getByText("Nicht konfiguriert").waitFor();
    await socialCard("TikTok verbinden").getByText("Nicht konfiguriert").waitFor();
    await shoot("empty");

    await instagram.getByLabel("App-ID").fill("  123  ");
    await instagram.getByLabel("App-Secret", { exact: false }).fill(" s3 ");
    await instagram.getByRole("button", { name: "Zugangsdaten speichern" }).click();
    await instagram.getByText("bereits hinterlegt", { exact: false }).waitFor();
    await instagram.getByText("Bereit zum Verbinden").waitFor();
    expect(await instagram.getByLabel("App-ID").inputValue()).toBe("123");
    await instagram.getByRole("button", { name: "Mit Instagram verbinden" }).and(page.locator(":enabled")).waitFor();
    await shoot("ready");
  });
});
