import { createServer } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { startServe, type Served } from "./serve";

// A new user's first start in serve mode, started as a user starts it (without --port): the
// splash, the tour and the AI-setup wizard each come once; after a restart the page is at the
// same address and none of them comes again, nor after a restart on another port.

let chromium: OpenBrowser;
let served: Served | null = null;

beforeAll(async () => {
  chromium = await openBrowser();
});
afterAll(async () => {
  await served?.stop();
  await chromium?.close();
});

describe("the first start", () => {
  it("greets once: splash, tour and wizard, and a restart keeps the port and greets no more", async () => {
    served = await startServe({}, { args: [] });
    const page = await chromium.newPage(1280, 800);
    await page.goto(served.address);

    // The key that closes the splash leaves the tour standing.
    const splash = page.getByRole("button", { name: "Weiter zu Mirevast" });
    await splash.waitFor();
    await page.keyboard.press("Escape");
    await splash.waitFor({ state: "detached" });
    const tour = page.locator(".mv-tour");
    await tour.waitFor();
    await page.waitForTimeout(500);
    expect(await tour.isVisible()).toBe(true);
    await tour.getByRole("button", { name: "Überspringen" }).click();

    // The voices here are this PC's own (espeak-ng's): the wizard ends with one.
    const wizard = page.locator(".mv-wizard");
    await wizard.waitFor();
    await wizard.getByRole("button", { name: "Weiblich" }).click();
    await wizard.getByRole("button", { name: "Weiter" }).click();
    await wizard.getByPlaceholder("Frei wählbar").fill("Lina");
    await wizard.getByRole("button", { name: "Weiter" }).click();
    await wizard.getByRole("button", { name: /^Weiblich 1/ }).click();
    await wizard.getByRole("button", { name: "Weiter" }).click();
    await wizard.getByRole("button", { name: "Mirevast einrichten" }).click();
    await wizard.waitFor({ state: "detached" });

    const port = new URL(served.address).port;
    await served.stop(true);
    served = await startServe({}, { args: [], home: served.home });
    expect(new URL(served.address).port).toBe(port);
    expect(served.line).toBe(served.address);

    await page.goto(served.address);
    await page.getByText("Kein Konto verbunden").waitFor();
    await page.waitForTimeout(1500);
    expect(await page.locator(".mv-tour, .mv-wizard").count()).toBe(0);
    expect(await splash.count()).toBe(0);

    // Another program holds the port at the next start: the program moves, and the open tab finds
    // it at the address the user pastes, on an origin whose storage is empty, without the tour.
    await served.stop(true);
    const holder = createServer();
    await new Promise<void>((resolve) => holder.listen(Number(port), "127.0.0.1", resolve));
    try {
      served = await startServe({}, { args: [], home: served.home });
      expect(new URL(served.address).port).not.toBe(port);
      expect(served.line).toContain(`Port ${port} ist belegt`);
      await page.goto(served.address);
      await page.getByText("Kein Konto verbunden").waitFor();
      expect(await page.evaluate(() => localStorage.getItem("mirevast.onboarding-done"))).toBe("1");
      await page.waitForTimeout(1500);
      expect(await page.locator(".mv-tour").count()).toBe(0);
    } finally {
      holder.close();
    }
    await page.close();
  }, 150_000);
});
