import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium, type Page } from "playwright-core";

export interface OpenBrowser {
  newPage: (width?: number, height?: number) => Promise<Page>;
  close: () => Promise<void>;
}

// Debian's Chromium, headless, on a fresh profile that talks to nothing but the test server.
// `webgl`: WebGL drawn in software (SwiftShader), for the 3D views; else no GPU at all, and no
// software GPU either: without it the page is composited on the CPU directly, where emulating a
// GPU for it cost three cores for as long as anything moved.
export async function openBrowser({ webgl = false } = {}): Promise<OpenBrowser> {
  const profile = mkdtempSync(join(tmpdir(), "mirevast-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: [
      "--no-sandbox",
      ...(webgl ? ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"] : ["--disable-gpu", "--disable-software-rasterizer"]),
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
  return {
    newPage: async (width = 1200, height = 800) => {
      const page = await context.newPage();
      await page.setViewportSize({ width, height });
      return page;
    },
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
