import { readFileSync } from "node:fs";
import { expect } from "vitest";
import type { Page } from "playwright-core";

// The two window sizes every page is looked at in.
export const windowSizes = [
  [1280, 800],
  [1920, 1080],
] as const;

// A text as the page shows it, with its non-breaking spaces as plain ones.
export const bare = (text: string | null) => (text ?? "").replaceAll("\u00a0", " ");

// A probe of probes/, which the window tests ask too: evaluated in the page, what it finds wrong.
export function probe(name: string): (page: Page) => Promise<string[]> {
  const script = readFileSync(new URL(`./probes/${name}`, import.meta.url), "utf8");
  return (page) => page.evaluate(script) as Promise<string[]>;
}

// Nothing inside `within` lies to the right of the window, and the frame does not scroll sideways.
export const fitsTheWidth = (page: Page, within = ".mv-workspace") =>
  page.evaluate((selector) => {
    const main = document.querySelector(".mv-main");
    const cut = [...document.querySelectorAll(`${selector} *`)].filter((element) => element.getBoundingClientRect().right > window.innerWidth + 1);
    return { cut: cut.length, sideways: main ? main.scrollWidth > main.clientWidth + 1 : false };
  }, within);

// At each size the page fits the width and is saved as `<prefix>-<width>x<height>.png`; the
// page is left at the smaller size.
export async function shootAtEverySize(page: Page, prefix: string, { fullPage = false, within = ".mv-workspace" } = {}): Promise<void> {
  for (const [width, height] of windowSizes) {
    await page.setViewportSize({ width, height });
    expect(await fitsTheWidth(page, within)).toEqual({ cut: 0, sideways: false });
    await page.screenshot({ path: `${prefix}-${width}x${height}.png`, fullPage });
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}
