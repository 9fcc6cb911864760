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

// The goals card in the general settings of a user who is not signed in: a goal is typed in the
// German way, refused while its amount is zero, then saved to the encrypted database and shown,
// and deleted once the owner agreed.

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

const goals = (): Locator =>
  page.locator(".mv-card").filter({ has: page.locator(".mv-settings-card__title", { hasText: "Unternehmensziele" }) });
async function shoot(name: string): Promise<void> {
  for (const [width, height] of [
    [1280, 800],
    [1920, 1080],
  ]) {
    await page.setViewportSize({ width, height });
    await goals().scrollIntoViewIfNeeded();
    await page.screenshot({ path: `${artifacts}goals-${name}-${width}x${height}.png` });
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}

describe("the goals card of a signed-out user", () => {
  it("refuses a zero amount unsent and saves a goal typed as 1.234,5", async () => {
    await goals().getByText("Noch kein Ziel gesetzt.", { exact: false }).waitFor();
    await goals().getByRole("button", { name: "Ziel hinzufügen" }).click();
    await goals().getByLabel("Zielbetrag").fill("0");
    await goals().getByRole("button", { name: "Ziel speichern" }).click();
    expect(await goals().getByRole("alert").textContent()).toBe("Bitte einen Zielbetrag größer als 0,00 € eingeben.");
    expect(await ok(served, "list_business_goals")).toEqual([]);
    await shoot("form");

    await goals().getByLabel("Zielbetrag").fill("1.234,5");
    await goals().getByRole("button", { name: "Ziel speichern" }).click();
    const item = goals().getByTestId("goal-item");
    await item.getByText("Aktiv").waitFor();
    expect(bare(await item.textContent())).toContain("1.234,50 €");
    const stored = (await ok(served, "list_business_goals")) as { targetValueCents: number; goalType: string }[];
    expect(stored).toMatchObject([{ targetValueCents: 123450, goalType: "monthly_revenue" }]);
    await shoot("list");
    expect(problems).toEqual([]);
  });

  it("edits the amount by typing over it, and keeps one it cannot read unsaved with a note", async () => {
    await goals().getByTestId("goal-item").getByRole("button", { name: "Bearbeiten" }).click();
    const amount = goals().getByLabel("Zielbetrag");
    expect(await amount.inputValue()).toBe("1234,50");
    await typeIntoField(amount, "12,345");
    expect(await fieldNote(amount)).toBe("Höchstens zwei Nachkommastellen, nicht übernommen.");
    await goals().getByRole("button", { name: "Änderungen speichern" }).click();
    await goals().getByRole("alert").waitFor();
    expect(await ok(served, "list_business_goals")).toMatchObject([{ targetValueCents: 123450 }]);

    await typeIntoField(amount, "12.500");
    expect(await amount.inputValue()).toBe("12500,00");
    await goals().getByRole("button", { name: "Änderungen speichern" }).click();
    await goals().getByTestId("goal-item").getByText("12.500,00 €", { exact: false }).waitFor();
    expect(await ok(served, "list_business_goals")).toMatchObject([{ targetValueCents: 1250000 }]);
    expect(problems).toEqual([]);
  });

  it("asks before deleting the goal, then removes it", async () => {
    const asked: string[] = [];
    page.once("dialog", (dialog) => {
      asked.push(bare(dialog.message()));
      void dialog.accept();
    });
    await goals().getByTestId("goal-item").getByRole("button", { name: "Löschen" }).click();
    await goals().getByText("Noch kein Ziel gesetzt.", { exact: false }).waitFor();
    expect(asked).toEqual(["Ziel „Monatsumsatz“ (12.500,00 €) wirklich löschen?"]);
    expect(await ok(served, "list_business_goals")).toEqual([]);
    expect(problems).toEqual([]);
  });
});
