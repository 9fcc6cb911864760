import { appendFileSync, mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { probe } from "./pageFit";
import { startServe, type Served } from "./serve";

// Every page as a German reader sees it, signed out and signed in to the loopback hosted
// backend: no machine key or code, no ISO date, no English word outside the product's own
// labels and proper names (the probe's allow-list), no other platform's name.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const organization = "3c1d2e4f-5a6b-4c7d-8e9f-0a1b2c3d4e5f";
const user = { email: "bea@example.test", password: "bea-baeckerei-1" };
const seed = {
  serve: ["identity", "commerce", "banking", "brain", "goals", "networking", "payouts", "subscriptions", "research"],
  organizations: [{ id: organization, name: "Bäckerei Bea" }],
  users: [{ ...user, id: "6b5c4d3e-2f1a-4b0c-9d8e-7f6a5b4c3d2e", memberships: [{ organization_id: organization, role: "owner" }] }],
};

const routes = ["/", "/chat", "/growth", "/ranking", "/commerce", "/payouts", "/banking", "/invoices", "/trading", "/networking", "/calendar", "/coding", "/brain"];
const foreignTexts = probe("foreignTexts.js");
const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

let chromium: OpenBrowser;
let served: Served;
let hosted: HostedBackend | undefined;

beforeAll(async () => {
  served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-texts-${process.pid}` });
  await completeIdentity(served);
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
  await hosted?.stop();
});

// A page's loads answer within a moment on the loopback; the probe then reads what it shows.
// (Signed in, the change watcher keeps a request open, so the network never falls idle.)
async function settledFindings(page: Page, where: string): Promise<string[]> {
  await sleep(1500);
  const found = (await foreignTexts(page)).map((finding) => `${where} · ${finding}`);
  if (process.env.MIREVAST_TEXTS_LOG) appendFileSync(process.env.MIREVAST_TEXTS_LOG, found.map((line) => `${line}\n`).join(""));
  return found;
}

async function walk(state: string): Promise<string[]> {
  const page = await chromium.newPage(1280, 800);
  await markGreetingsSeen(page);
  await page.goto(served.address);
  await page.locator(".mv-sidebar").waitFor();
  const findings: string[] = [];
  for (const route of routes) {
    await page.evaluate((hash) => (window.location.hash = `#${hash}`), route);
    findings.push(...(await settledFindings(page, `${state} ${route}`)));
  }
  await page.evaluate(() => (window.location.hash = "#/settings"));
  const categories = page.locator(".mv-settings__category");
  await categories.first().waitFor();
  const count = await categories.count();
  for (let index = 0; index < count; index += 1) {
    const category = categories.nth(index);
    const name = (await category.locator(".mv-settings__category-label").textContent()) ?? String(index);
    await category.click({ timeout: 10_000 });
    findings.push(...(await settledFindings(page, `${state} /settings ${name}`)));
  }
  await page.screenshot({ path: `${artifacts}texts-${state}.png` });
  await page.close();
  return findings;
}

describe("what a German reader sees", () => {
  it("finds no key, code, ISO date, English word or other platform on any page signed out", { timeout: 300_000 }, async () => {
    expect(await walk("signed-out")).toEqual([]);
  });

  it("finds none signed in either", { timeout: 300_000 }, async () => {
    hosted = await startHostedBackend(served.home, seed);
    await signInServed(served, hosted, user);
    expect(await walk("signed-in")).toEqual([]);
  });
});
