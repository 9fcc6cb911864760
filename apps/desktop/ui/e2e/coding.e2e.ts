import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { ok, startServe, type Served } from "./serve";

// The coding page of a signed-out user: a project is created, its entry page edited and saved,
// the check shows what would disturb the preview, and a safe fix repairs one finding. The
// preview opens in a released browser: the browser of this machine's catalogue found on the
// program's PATH is tests/support/fake_browser.py, which notes the address it was given.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
const fakeBrowser = fileURLToPath(new URL("../../tests/support/fake_browser.py", import.meta.url));
const programs = mkdtempSync(join(tmpdir(), "mirevast-browser-"));
const opened = join(programs, "opened.log");

let chromium: OpenBrowser;
let served: Served;
let page: Page;
const problems: string[] = [];

beforeAll(async () => {
  writeFileSync(join(programs, "brave-browser"), `#!/bin/sh\nexec python3 ${fakeBrowser} "$@"\n`);
  chmodSync(join(programs, "brave-browser"), 0o755);
  served = await startServe({ PATH: `${programs}:${process.env.PATH}`, MIREVAST_FAKE_BROWSER: "never", MIREVAST_FAKE_BROWSER_LOG: opened });
  await completeIdentity(served);
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
  page = await chromium.newPage(1280, 800);
  page.on("pageerror", (error) => problems.push(error.message));
  await markGreetingsSeen(page);
  await page.goto(served.address);
  await page.evaluate(() => (window.location.hash = "#/coding"));
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
});

async function shoot(name: string): Promise<void> {
  for (const [width, height] of [
    [1280, 800],
    [1920, 1080],
  ]) {
    await page.setViewportSize({ width, height });
    await page.screenshot({ path: `${artifacts}coding-${name}-${width}x${height}.png`, fullPage: true });
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}

describe("the coding page", () => {
  it("creates a project, saves its page, checks it and applies a safe fix", async () => {
    await page.getByText("Noch kein Projekt. Legen Sie oben eines an.").waitFor();
    await page.getByPlaceholder("meine-seite").fill("meine-seite");
    await page.getByRole("button", { name: "Anlegen", exact: true }).click();
    await page.getByRole("button", { name: "index.html" }).click();
    const editor = page.getByLabel("Inhalt der Datei");
    await expect.poll(() => editor.inputValue()).toContain("<h1>Hallo</h1>");

    await editor.fill('<!doctype html>\n<html lang="de">\n<body>\n<div>\n<p><b>Text</p>\n</body>\n</html>\n');
    await page.getByText("ungespeichert").waitFor();
    await page.getByRole("button", { name: "Speichern" }).click();
    await page.getByText("Was die Vorschau stören würde").waitFor();
    expect(await page.getByText("index.html:5 — <b> wird nie geschlossen.").count()).toBe(1);
    await shoot("check");

    await page.getByRole("button", { name: "Korrigieren: </b> in index.html vor Zeile 5 einfügen." }).click();
    await page.getByText("</b> in index.html vor Zeile 5 einfügen. Danach geprüft: 1 Punkt(e) übrig.").waitFor();
    await expect.poll(() => editor.inputValue()).toContain("<p><b>Text</b></p>");
    expect(await ok(served, "coding_read_file", { project: "meine-seite", path: "index.html" })).toContain(
      "<p><b>Text</b></p>",
    );
    await shoot("fixed");
    expect(problems).toEqual([]);
  });

  it("names the missing release, then opens the preview in the browser once one is released", async () => {
    await page.getByRole("button", { name: "Statische Vorschau öffnen" }).click();
    await page.getByText("Zum Öffnen im Browser fehlt eine Freigabe: Gib unter Programmzugriff einen Browser frei.").waitFor();
    const entry = (await ok(served, "coding_preview_path", { project: "meine-seite" })) as string;
    expect(await page.locator(".mv-coding-preview code").textContent()).toBe(entry);
    await shoot("preview-missing");
    await page.getByRole("button", { name: "Zum Programmzugriff" }).click();
    await page.getByRole("listitem", { name: "Brave" }).waitFor();

    await ok(served, "app_control_decide", { input: { appKey: "browser.brave", allow: true, capabilities: ["launch", "open_path"] } });
    await page.evaluate(() => (window.location.hash = "#/coding"));
    await page.getByRole("button", { name: /meine-seite/ }).click();
    await page.getByRole("button", { name: "Statische Vorschau öffnen" }).click();
    await page.getByText("Im Browser geöffnet (Brave):").waitFor();
    await expect.poll(() => (existsSync(opened) ? readFileSync(opened, "utf8") : "")).toBe(`${entry}\n`);
    await shoot("preview-opened");
    expect(problems).toEqual([]);
  }, 120_000);
});
