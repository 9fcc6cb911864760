import type { Locator, Page } from "playwright-core";
import type { OpenBrowser } from "./browser";
import { markGreetingsSeen } from "./greetings";
import type { Served } from "./serve";

// A page of serve mode opened at Settings → Integrationen, at the smaller window size.
export async function openIntegrations(chromium: OpenBrowser, served: Served): Promise<Page> {
  const page = await chromium.newPage(1280, 800);
  await markGreetingsSeen(page);
  await page.goto(served.address);
  await page.evaluate(() => (window.location.hash = "#/settings"));
  await page.locator(".mv-settings__category", { hasText: "Integrationen" }).click();
  return page;
}

// The card of that title.
export const integrationCard = (page: Page, title: string): Locator =>
  page.locator(".mv-card").filter({ has: page.locator(".mv-settings-card__title", { hasText: title }) });
