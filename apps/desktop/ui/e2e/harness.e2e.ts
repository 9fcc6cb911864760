import { readFileSync, rmSync } from "node:fs";
import { extname, join } from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { buildHarness } from "./harness/build";
import { startServe, type Served } from "./serve";

const types: Record<string, string> = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".png": "image/png" };

let served: Served;
let chromium: OpenBrowser;
let harness: string;
let page: Page;

// The harness is answered by the test itself on the program's own origin, so the page's
// requests to the bridge are same-origin, exactly like the embedded front end's.
beforeAll(async () => {
  [served, chromium, harness] = await Promise.all([startServe(), openBrowser(), buildHarness()]);
  await completeIdentity(served);
  page = await chromium.newPage();
  await markGreetingsSeen(page);
  await page.route(`${served.origin}/harness/**`, (route) => {
    const path = new URL(route.request().url()).pathname.replace("/harness/", "");
    route.fulfill({ body: readFileSync(join(harness, path)), contentType: types[extname(path)] });
  });
  await page.goto(`${served.origin}/harness/index.html#token=${served.token}`);
  await page.getByText("Kein Konto verbunden").waitFor();
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
  if (harness) rmSync(harness, { recursive: true, force: true });
});

type Harness = {
  api: Record<string, (...args: unknown[]) => Promise<unknown>>;
  errorMessage: (e: unknown) => string;
  errorCode: (e: unknown) => string | null;
};

// Calls `api.<method>` in the page and answers either the result or the error helpers' reading.
function call(method: string, ...args: unknown[]) {
  return page.evaluate(
    async ([name, values]) => {
      const { api, errorMessage, errorCode } = (window as unknown as { harness: Harness }).harness;
      try {
        return { result: await api[name](...values) };
      } catch (error) {
        return { message: errorMessage(error), code: errorCode(error) };
      }
    },
    [method, args] as const,
  );
}

describe("the command client against the real bridge", () => {
  it("carries answers and failures", async () => {
    expect(await call("getRuntimeMode")).toEqual({ result: "production_cloud" });
    expect(await call("isLocalBackendTestBuild")).toEqual({ result: false });
    expect(await call("logVoiceDiagnostic", "e2e", "frame test")).toEqual({ result: null });
    expect(await call("logVoiceDiagnostic", null, "x")).toEqual({
      message: "„stage“ fehlt.",
      code: null,
    });
    const providers = (await call("listNewsProviders")) as { result: { id: string }[] };
    expect(providers.result.map((p) => p.id)).toContain("finnhub");
  });

  it("fetches a page's own chunk on its first visit, then shows its fallback text and records the error", async () => {
    const chunk = page.waitForResponse((r) => /\/harness\/assets\/FaultyPage-[\w-]+\.js$/.test(r.url()));
    await page.evaluate(() => (window.location.hash = "#/faulty"));
    expect((await chunk).ok()).toBe(true);
    const alert = page.getByRole("alert");
    await alert.waitFor();
    expect(await alert.innerText()).toContain("„Testseite“ konnte nicht geladen werden");
    expect(await page.getByText("Kein Konto verbunden").isVisible()).toBe(true);
    await expect
      .poll(async () => ((await call("listClientErrors")) as { result: { label: string; message: string }[] }).result)
      .toContainEqual(
        expect.objectContaining({ label: "Testseite", message: "Error: Absichtlich kaputt für [redacted:email]" }),
      );
    await page.getByRole("button", { name: "Zur Startseite" }).click();
    await page.waitForFunction(() => window.location.hash === "#/");
    expect(await alert.count()).toBe(0);
  });
});
