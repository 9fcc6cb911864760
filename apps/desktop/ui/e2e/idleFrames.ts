import type { Page } from "playwright-core";
import { expect } from "vitest";

// Counts the animation frames the page asks for, so that a test can see the idle page asks none.
// Installed with `page.addInitScript` before the page loads.
export const countFrames = () => {
  const counted = { frames: 0 };
  Object.assign(window, { counted });
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    counted.frames += 1;
    return ask(callback);
  };
};

export const framesAsked = (page: Page) => page.evaluate(() => (window as unknown as { counted: { frames: number } }).counted.frames);

export const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

// Twelve seconds without input: every canvas has drawn its still frame and asks for no more.
export async function expectIdle(page: Page) {
  await page.mouse.move(5, 5);
  await sleep(12_000);
  const before = await framesAsked(page);
  await sleep(3000);
  expect((await framesAsked(page)) - before).toBe(0);
}

// The elements under the first element that matches `selector`, itself included.
export const nodesUnder = (page: Page, selector: string) =>
  page.evaluate((chosen) => {
    const root = document.querySelector(chosen);
    return root ? root.querySelectorAll("*").length + 1 : 0;
  }, selector);
