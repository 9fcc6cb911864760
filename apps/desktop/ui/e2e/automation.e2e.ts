import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { openSettingsCategory } from "./settingsPage";
import { completeIdentity } from "./greetings";
import { ok, startServe, type Served } from "./serve";
import { bare } from "./pageFit";
import { fieldNote, typeIntoField } from "./typing";

// The recurring jobs card in the general settings of a user who is not signed in: a reminder made
// in "Neuer Auftrag" is listed active with its schedule, "Jetzt ausführen" leaves a notice counted
// as new, and "Gelesen" clears the count.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));

let chromium: OpenBrowser;
let served: Served;
let page: Page;
const problems: string[] = [];

beforeAll(async () => {
  served = await startServe();
  await completeIdentity(served);
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
  page = await openSettingsCategory(chromium, served, "Allgemein", problems);
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
});

const card = (): Locator => page.locator(".mv-automation");
async function shoot(name: string): Promise<void> {
  for (const [width, height] of [
    [1280, 800],
    [1920, 1080],
  ]) {
    await page.setViewportSize({ width, height });
    await card().scrollIntoViewIfNeeded();
    await page.screenshot({ path: `${artifacts}automation-${name}-${width}x${height}.png` });
    const overflow = await card().evaluate((element) => element.scrollWidth - element.clientWidth);
    expect(overflow, `${width}x${height}`).toBeLessThanOrEqual(0);
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}

describe("the recurring jobs card of a signed-out user", () => {
  it("lists a new reminder, runs it now and clears its notice", async () => {
    await card().getByText("Noch kein Auftrag.").waitFor();
    await card().getByText("Noch keine.").waitFor();
    await card().getByLabel("Name").fill("Wasser");
    await card().getByLabel("Text der Erinnerung").fill("trinken");
    // Typed over the 60 it starts with; a half minute is refused beside the field, unsent.
    const minutes = card().getByLabel("Minuten");
    await typeIntoField(minutes, "1,5");
    expect(await fieldNote(minutes)).toBe("Nur ganze Zahlen, nicht übernommen.");
    await card().getByRole("button", { name: "Auftrag anlegen" }).click();
    expect(await ok(served, "automation_list")).toEqual([]);
    await typeIntoField(minutes, "90");
    expect(await minutes.inputValue()).toBe("90");
    await card().getByRole("button", { name: "Auftrag anlegen" }).click();
    const job = card().getByTestId("automation-job");
    await job.getByText("aktiv", { exact: true }).waitFor();
    expect(bare(await job.textContent())).toContain("alle 90 Minuten");
    expect(await card().getByLabel("Name").inputValue()).toBe("");
    await shoot("job");

    await job.getByRole("button", { name: "Jetzt ausführen" }).click();
    await card().getByText("1 neu").waitFor();
    const notice = card().getByTestId("automation-notice");
    expect(bare(await notice.textContent())).toContain("Erinnerung „Wasser“: trinken");
    expect(bare(await job.textContent())).toContain("Erinnerung gezeigt");
    await shoot("notice");

    await notice.getByRole("button", { name: "Gelesen" }).click();
    await card().getByText("1 neu").waitFor({ state: "detached" });
    const [stored] = (await ok(served, "automation_notices")) as { readAt: string | null }[];
    expect(stored.readAt).not.toBeNull();
    expect(problems).toEqual([]);
  });
});
