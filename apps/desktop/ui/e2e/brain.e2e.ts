import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { startServe, type Served } from "./serve";
import { shootAtEverySize } from "./pageFit";

// The knowledge graph tab of the brain page against serve mode: a signed-in user of the
// loopback backend sees the twenty hubs, stores a fact, finds it in its hub, and the page fits
// both window sizes.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const organization = "7d2e1b3f-4c5a-4f6e-8b9c-0d1e2f3a4b5c";
const user = { email: "bea@example.test", password: "bea-brain-1" };
const seed = {
  serve: ["identity", "brain"],
  organizations: [{ id: organization, name: "Bea Beratung" }],
  users: [{ ...user, id: "2e3d4c5b-6a7f-4b8c-9d0e-1f2a3b4c5d6e", memberships: [{ organization_id: organization, role: "owner" }] }],
};
describe("the knowledge graph of a signed-in user", () => {
  let chromium: OpenBrowser;
  let hosted: HostedBackend;
  let served: Served;
  let page: Page;

  beforeAll(async () => {
    chromium = await openBrowser();
    mkdirSync(artifacts, { recursive: true });
    served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-brain-${process.pid}` });
    hosted = await startHostedBackend(served.home, seed);
    await completeIdentity(served);
    await signInServed(served, hosted, user);
    page = await chromium.newPage(1280, 800);
    await markGreetingsSeen(page);
    await page.goto(served.address);
    await page.evaluate(() => (window.location.hash = "#/brain?tab=network"));
  });
  afterAll(async () => {
    await chromium?.close();
    await served?.stop();
    await hosted?.stop();
  });

  it("stores a fact, lists it in its hub and fits both windows", async () => {
    const store = page.getByRole("form", { name: "Wissen speichern" });
    await store.waitFor();
    expect(await page.locator(".mv-graph__hub").count()).toBe(20);
    await store.getByLabel("Bezeichnung").fill("Kunde A zahlt spät");
    await store.getByRole("button", { name: "Speichern" }).click();
    await store.getByText("Gespeichert.").waitFor();
    await page.getByRole("button", { name: /^Wissen\s*1$/ }).click();
    await page.locator(".mv-graph__node", { hasText: "Kunde A zahlt spät" }).waitFor();
    await shootAtEverySize(page, `${artifacts}brain-graph`, { within: ".mv-brain" });
  });
});
