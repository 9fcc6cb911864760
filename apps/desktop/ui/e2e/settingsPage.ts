import type { Locator, Page } from "playwright-core";
import type { OpenBrowser } from "./browser";
import { markGreetingsSeen } from "./greetings";
import type { Served } from "./serve";

// A page of serve mode opened at a category of the settings, at the smaller window size; its
// script errors go into `problems` when given.
export async function openSettingsCategory(chromium: OpenBrowser, served: Served, category: string, problems?: string[]): Promise<Page> {
  const page = await chromium.newPage(1280, 800);
  if (problems) page.on("pageerror", (error) => problems.push(error.message));
  await markGreetingsSeen(page);
  await page.goto(served.address);
  await page.evaluate(() => (window.location.hash = "#/settings"));
  await page.locator(".mv-settings__category", { hasText: category }).click();
  return page;
}

export const openIntegrations = (chromium: OpenBrowser, served: Served): Promise<Page> =>
  openSettingsCategory(chromium, served, "Integrationen");

// The card of that title.
export const integrationCard = (page: Page, title: string): Locator =>
  page.locator(".mv-card").filter({ has: page.locator(".mv-settings-card__title", { hasText: title }) });
