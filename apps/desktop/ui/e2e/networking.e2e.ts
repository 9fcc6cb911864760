import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { countFrames, expectIdle, nodesUnder } from "./idleFrames";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { rendererCpuSeconds } from "./processCpu";
import { ok, startServe, type Served } from "./serve";
import { shootAtEverySize } from "./pageFit";

// The Networking page against serve mode, signed in to the loopback backend: the organisation's
// leads with their scores, a lead added on the page, the default message past its length, and
// 503 leads paged; then a backend without the default-message functions, where the
// message is shown but cannot be edited.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const organization = "4a7e2c10-5b3d-4f6e-8a9b-1c2d3e4f5a6b";
const user = { email: "nele@example.test", password: "nele-netzwerk-1" };
const seedOf = (faults: object[] = []) => ({
  serve: ["identity", "networking"],
  organizations: [{ id: organization, name: "Nele Netzwerk" }],
  users: [{ ...user, id: "8b9c0d1e-2f3a-4b5c-9d6e-7f8a9b0c1d2e", memberships: [{ organization_id: organization, role: "owner" }] }],
  faults,
});
let chromium: OpenBrowser;

beforeAll(async () => {
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
});
afterAll(async () => {
  await chromium?.close();
});

async function openSignedIn(name: string, faults: object[] = []) {
  const served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-networking-${name}-${process.pid}` });
  const hosted = await startHostedBackend(served.home, seedOf(faults));
  await completeIdentity(served);
  const token = await signInServed(served, hosted, user);
  const page = await chromium.newPage(1280, 800);
  const problems: string[] = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await markGreetingsSeen(page);
  await page.goto(served.address);
  return { served, hosted, token, page, problems };
}

async function openNetworking(page: Page) {
  await page.evaluate(() => (window.location.hash = "#/networking"));
  await page.locator(".mv-workspace__title", { hasText: "Networking" }).waitFor();
}

describe("the networking page of a signed-in user", () => {
  let hosted: HostedBackend;
  let served: Served;
  let page: Page;
  let token: string;
  let problems: string[];

  const rest = (path: string, init: RequestInit = {}) =>
    fetch(`${hosted.url}/rest/v1/${path}`, {
      ...init,
      headers: { apikey: hosted.publishableKey, Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
    });

  beforeAll(async () => {
    ({ served, hosted, token, page, problems } = await openSignedIn("main"));
    await ok(served, "create_cloud_lead", { platform: "tiktok", platformUserId: "anna.k", displayName: "Anna", sourceContentId: null });
    await ok(served, "create_cloud_lead", { platform: "instagram", platformUserId: "<b>ben</b>", displayName: "<b>Ben</b>", sourceContentId: null });
    await openNetworking(page);
  });
  afterAll(async () => {
    await served?.stop();
    await hosted?.stop();
  });

  it("shows the organisation's leads in cloud mode, fits both windows and draws nothing idle", async () => {
    await page.getByText("Cloud-Modus aktiv").waitFor();
    await page.getByRole("button", { name: "Anna" }).waitFor();
    expect(await page.getByRole("button", { name: "<b>Ben</b>" }).count()).toBe(1);
    expect(await page.getByText("Score 40").count()).toBe(2);
    expect(await page.getByPlaceholder(/Leads durchsuchen/).count()).toBe(0);
    await shootAtEverySize(page, `${artifacts}networking-cloud`);
    const idleShare = async () => {
      const from = rendererCpuSeconds();
      await new Promise((resolve) => setTimeout(resolve, 3000));
      return Math.round(((rendererCpuSeconds() - from) / 3) * 1000) / 1000;
    };
    // What counts is what this page draws: no animation runs in it once it settled (the frame's
    // orb and status pulse are the frame's), and the renderer's share is logged without them.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const running = await page.evaluate(
      () =>
        document.getAnimations().filter((animation) => {
          const target = (animation.effect as KeyframeEffect | null)?.target;
          return target?.closest(".mv-workspace") && !target.closest(".mv-workspace__middle");
        }).length,
    );
    expect(running).toBe(0);
    await page.evaluate(() => document.querySelectorAll(".mv-workspace__middle, .mv-ambient").forEach((element) => element.remove()));
    const share = await idleShare();
    console.log(JSON.stringify({ networkingIdleRendererCpuShare: share }));
    expect(share).toBeLessThan(0.2);
    await page.reload();
    await openNetworking(page);
    expect(problems).toEqual([]);
  }, 120_000);

  it("adds a lead that the backend scores, and counts a message past 900 characters", async () => {
    await page.getByLabel("Nutzername/ID").fill("  cem.k ");
    await page.getByLabel("Anzeigename").fill(" Cem ");
    await page.getByRole("button", { name: "Hinzufügen" }).click();
    const added = page.locator(".mv-lead", { has: page.getByRole("button", { name: "Cem" }) });
    await added.getByText("Score 40").waitFor();
    const stored = (await (await rest("networking_leads?select=platform_user_id,display_name,ai_score&platform_user_id=eq.cem.k")).json()) as object[];
    expect(stored).toEqual([{ platform_user_id: "cem.k", display_name: "Cem", ai_score: 40 }]);

    const message = page.getByLabel("Standard-Nachricht");
    await message.fill("x".repeat(901));
    await page.getByText("901 / 900").waitFor();
    await page.getByText("Sehr lang — TikTok und Instagram kürzen lange Direktnachrichten.").waitFor();
    await page.getByText(/^Gespeichert/).waitFor();
    await shootAtEverySize(page, `${artifacts}networking-long-message`);
    expect(problems).toEqual([]);
  });

  it("drafts a message for a lead, approves it and marks it as sent", async () => {
    const made = await rest("networking_outreach_templates", {
      method: "POST",
      body: JSON.stringify([{ id: "c0a8012e-0000-4000-8000-000000000001", organization_id: organization, name: "Erstkontakt", body: "Hey [Name] auf {platform}" }]),
    });
    expect(made.status, await made.text()).toBeLessThan(300);
    await page.reload();
    await openNetworking(page);
    const anna = page.locator(".mv-lead", { has: page.getByRole("button", { name: "Anna" }) });
    await anna.getByRole("button", { name: "Anna" }).click();
    // The default message is the organisation's oldest template and comes first.
    await anna.getByLabel("Vorlage").selectOption({ label: "Erstkontakt" });
    await anna.getByRole("button", { name: "Entwurf erstellen" }).click();
    await anna.locator(".mv-lead__message, [role=alert]").first().waitFor();
    expect(await anna.locator("[role=alert]").count(), await anna.textContent() ?? "").toBe(0);
    await anna.getByText("Hey Anna auf TikTok").waitFor();
    await anna.getByRole("button", { name: "Freigeben" }).click();
    await anna.getByRole("button", { name: "Als gesendet markieren" }).click();
    await anna.getByText("Gesendet").waitFor();
    await anna.locator("select").first().waitFor();
    await shootAtEverySize(page, `${artifacts}networking-messages`);
    expect(problems).toEqual([]);
  });

  it("pages 503 leads: one window of them with the count, a few hundred elements, nothing drawn idle", async () => {
    const leads = Array.from({ length: 500 }, (_, i) => ({
      organization_id: organization,
      id: `e2e-lead-${i}`,
      platform: "instagram",
      platform_user_id: `kundin${i}`,
      display_name: `Kundin ${i}`,
      ai_score: i % 101,
    }));
    expect((await rest("networking_leads", { method: "POST", body: JSON.stringify(leads) })).status).toBeLessThan(300);
    await page.addInitScript(countFrames);
    await page.evaluate(() => (window.location.hash = "#/"));
    await page.locator(".mv-workspace__title", { hasText: "Networking" }).waitFor({ state: "detached" });
    const started = Date.now();
    await page.reload();
    await openNetworking(page);
    await page.getByText("1–20 von 503").waitFor({ timeout: 30_000 });
    const firstPaintMs = Date.now() - started;
    const listNodes = await nodesUnder(page, ".mv-networking__leads");
    console.log(JSON.stringify({ networkingFirstPaintOf503LeadsMs: firstPaintMs, networkingListNodes: listNodes }));
    expect(await page.locator(".mv-lead").count()).toBe(20);
    expect(listNodes).toBeLessThan(2000);
    expect(firstPaintMs).toBeLessThan(5000);
    await page.getByRole("button", { name: "Weiter" }).click();
    await page.getByText("21–40 von 503").waitFor();
    await shootAtEverySize(page, `${artifacts}networking-500`);
    await page.setViewportSize({ width: 1280, height: 800 });
    await expectIdle(page);
  }, 90_000);
});

describe("the networking page without the default-message functions", () => {
  it("shows the message read-only", async () => {
    const missing = { status: 404, body: JSON.stringify({ code: "PGRST202", message: "Could not find the function" }), action: "answer" };
    const { served, hosted, page, problems } = await openSignedIn("readonly", [
      { ...missing, path_prefix: "/rest/v1/rpc/get_or_create_default_outreach_template" },
      { ...missing, path_prefix: "/rest/v1/rpc/save_default_outreach_template" },
    ]);
    try {
      const token = await signInServed(served, hosted, user);
      await fetch(`${hosted.url}/rest/v1/networking_outreach_templates`, {
        method: "POST",
        headers: { apikey: hosted.publishableKey, Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
        body: JSON.stringify([{ id: "c0a8012e-0000-4000-8000-000000000002", organization_id: organization, name: "Alt", body: "Hallo aus der Cloud" }]),
      });
      await openNetworking(page);
      const message = page.getByLabel("Standard-Nachricht");
      await page.getByText(/Das Bearbeiten braucht ein ausstehendes Cloud-Update/).waitFor();
      expect(await message.inputValue()).toBe("Hallo aus der Cloud");
      expect(await message.getAttribute("readonly")).not.toBeNull();
      await message.scrollIntoViewIfNeeded();
      await shootAtEverySize(page, `${artifacts}networking-read-only`);
      expect(problems).toEqual([]);
    } finally {
      await served.stop();
      await hosted.stop();
    }
  }, 60_000);
});
