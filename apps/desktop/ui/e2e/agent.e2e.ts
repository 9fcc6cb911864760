import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { signInServed, startHostedBackend, type HostedBackend } from "./hostedBackend";
import { ok, startServe, type Served } from "./serve";

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const organization = "7c1d2e3f-4a5b-4c6d-8e7f-9a0b1c2d3e4f";
const user = { email: "ada@example.test", password: "ada-atelier-1" };
// A signed-in account's agent asks the hosted chat: it first proposes the change, then answers
// in words.
const seed = {
  serve: ["identity"],
  organizations: [{ id: organization, name: "Atelier Ada" }],
  users: [{ ...user, id: "1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d", memberships: [{ organization_id: organization, role: "owner" }] }],
  ai_chat: [{ tool_use: { name: "preferences_write", input: { key: "minimize_to_tray", value: "nein" } } }, { text: "Das Fenster schließt jetzt das Programm." }],
};
const prompt = "Beim Schließen bitte ganz beenden";

let hosted: HostedBackend;
let served: Served;
let chromium: OpenBrowser;

beforeAll(async () => {
  served = await startServe({ MIREVAST_CREDENTIAL_SCOPE: `e2e-agent-${process.pid}` });
  hosted = await startHostedBackend(served.home, seed);
  await completeIdentity(served);
  await signInServed(served, hosted, user);
  const paused = (await ok(served, "agent_run_task", { prompt, confirmations: [] })) as { status: string };
  if (paused.status !== "awaiting_confirmation") throw new Error(`the task did not pause: ${JSON.stringify(paused)}`);
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
  await hosted?.stop();
});

async function openChat(width: number, height: number): Promise<Page> {
  const page = await chromium.newPage(width, height);
  await markGreetingsSeen(page);
  await page.goto(served.address);
  await page.evaluate(() => (window.location.hash = "#/chat"));
  return page;
}

describe("a paused task on the chat page", () => {
  it("is listed, continued to its card, changed, and approved", async () => {
    const problems: string[] = [];
    const page = await openChat(1280, 800);
    page.on("pageerror", (error) => problems.push(error.message));
    await page.getByText("Offene Aufgabe", { exact: true }).waitFor();
    expect(await page.getByText(`„${prompt}“`).isVisible()).toBe(true);
    expect(await page.getByText("Wartet auf eine Freigabe.").isVisible()).toBe(true);
    await page.screenshot({ path: `${artifacts}agent-open-task-1280.png` });

    const started = Date.now();
    await page.getByRole("button", { name: "Fortsetzen" }).click();
    const approve = page.getByRole("button", { name: "Ausführen", exact: true });
    await approve.waitFor();
    const toCard = Date.now() - started;
    expect(await page.getByRole("button", { name: "Nicht ausführen" }).isVisible()).toBe(true);
    console.log(`figure: from Fortsetzen to the card painted ${toCard} ms`);

    const field = page.getByLabel("Änderungswunsch");
    await field.fill("erst morgen");
    await page.getByRole("button", { name: "Ändern" }).waitFor();
    expect(await page.getByRole("button", { name: "Ausführen", exact: true }).count()).toBe(0);
    expect(await page.getByText("Mit einer Ergänzung wird nichts freigegeben — der Vorschlag kommt geändert zurück.").isVisible()).toBe(true);
    await page.screenshot({ path: `${artifacts}agent-card-1280.png` });
    await field.fill("");

    await page.getByRole("button", { name: "Ausführen", exact: true }).click();
    await page.getByText("minimize_to_tray: true → nein.").waitFor();
    expect(await page.getByText("erledigt", { exact: true }).isVisible()).toBe(true);
    await page.getByText("Offene Aufgabe", { exact: true }).waitFor({ state: "detached" });
    expect(((await ok(served, "get_general_settings")) as { minimizeToTray: boolean }).minimizeToTray).toBe(false);
    expect(problems).toEqual([]);
    await page.close();
  });

  it("fits a wide window", async () => {
    const page = await openChat(1920, 1080);
    await page.getByPlaceholder("Oder tippen … (Sprechen: Mikrofon-Button in der Mitte)").waitFor();
    await page.screenshot({ path: `${artifacts}agent-chat-1920.png` });
    await page.close();
  });
});
