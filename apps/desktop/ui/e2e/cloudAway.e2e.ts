import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { startServe, type Served } from "./serve";

// Signed in, the hosted backend goes off the network and comes back with everything it held:
// while it is away the chat and the payouts page say so in German, with the way to try again,
// and the page that waits loads by itself once the backend answers.
const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const organization = "5b4a3c2d-1e0f-4a9b-8c7d-6e5f4a3b2c1d";
const user = { email: "uwe@example.test", password: "uwe-unterwegs-1" };
const answer = "Im Konto: Der Transporter ist gebucht.";
const seed = {
  serve: ["identity", "payouts"],
  organizations: [{ id: organization, name: "Uwe Umzüge" }],
  users: [{ ...user, id: "2a3b4c5d-6e7f-4a8b-9c0d-1e2f3a4b5c6d", memberships: [{ organization_id: organization, role: "owner" }] }],
  ai_chat: [{ text: answer }],
};

let hosted: HostedBackend;
let served: Served;
let chromium: OpenBrowser;
let page: Page;
const problems: string[] = [];

beforeAll(async () => {
  served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-cloud-away-${process.pid}` });
  hosted = await startHostedBackend(served.home, seed);
  await completeIdentity(served);
  await signInServed(served, hosted, user);
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
  page = await chromium.newPage(1280, 800);
  page.on("pageerror", (error) => problems.push(error.message));
  await markGreetingsSeen(page);
  await page.goto(served.address);
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
  await hosted?.stop();
});

const input = () => page.getByRole("textbox", { name: "Nachricht" });
const retry = () => page.getByRole("button", { name: "Erneut versuchen" });
// The status island's word on the connection.
const island = (connection: string) => page.locator(".mv-island__field--wide", { hasText: connection });
// What the transport says stays in the log.
const transportWords = /Couldn't|connect|127\.0\.0\.1|port \d+/;

async function go(hash: string) {
  await page.evaluate((to) => (window.location.hash = to), hash);
}

describe("a cloud that goes away and comes back", () => {
  it("is told in German with a way to try again, and the waiting page loads by itself", async () => {
    await go("#/chat");
    await input().waitFor();
    await hosted.goAway();

    await input().fill("Ist der Transporter gebucht?");
    await input().press("Enter");
    const failed = page.locator(".mv-bubble--error");
    await failed.getByText("Mirevast Cloud ist gerade nicht erreichbar. Bitte versuche es später erneut.").waitFor();
    await failed.getByRole("button", { name: "Erneut versuchen" }).waitFor();
    expect(await page.locator(".mv-thread").innerText()).not.toMatch(transportWords);
    await page.screenshot({ path: `${artifacts}cloud-away-chat.png` });

    await go("#/payouts");
    await page.locator(".mv-workspace__title", { hasText: "Payouts" }).waitFor();
    await page.getByRole("alert").getByText("Cloud nicht erreichbar. Bitte versuche es später erneut.").waitFor();
    await retry().waitFor();
    await page.getByText("Wartet auf die Cloud…").waitFor();
    await island("Cloud nicht erreichbar").waitFor();
    expect(await page.getByText("Lade…").count()).toBe(0);
    expect(await page.locator("main").innerText()).not.toMatch(transportWords);
    await page.screenshot({ path: `${artifacts}cloud-away-payouts.png` });

    // The island's word on the model follows the cloud back within two seconds, as the page does.
    const model = page.locator(".mv-island__label");
    await model.filter({ hasText: /KI nicht erreichbar$/ }).waitFor();
    await hosted.comeBack();
    const back = Date.now();
    await model.filter({ hasText: / bereit$/ }).waitFor({ timeout: 10_000 });
    const readyAfterMs = Date.now() - back;
    console.log(JSON.stringify({ modelReadyAfterCloudBackMs: readyAfterMs }));
    expect(readyAfterMs).toBeLessThanOrEqual(2000);
    await page.getByText("Noch keine Payouts erfasst.").waitFor({ timeout: 40_000 });
    await page.getByText("noch keine Auszahlung erfasst").waitFor();
    expect(await page.getByRole("alert").count()).toBe(0);
    await island("Cloud aktiv").waitFor();

    await go("#/chat");
    await retry().click();
    await page.locator("article.mv-bubble--assistant", { hasText: answer }).waitFor();
    expect(await page.locator(".mv-bubble--error").count()).toBe(0);
    expect(problems).toEqual([]);
  }, 120_000);
});
