import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { openSettingsCategory } from "./settingsPage";
import { completeIdentity } from "./greetings";
import { shootAtEverySize, windowSizes } from "./pageFit";
import { ok, startServe, type Served } from "./serve";

// Settings → Programmzugriff of the served program: a program of the user's own is listed as
// not decided yet, released for starting, and the decision stands in the log; the shell is
// released to run commands through the dialog that says what it reads and where it writes: a
// folder of programs' settings added there is refused in German, one of the user's is kept, and
// the shell's commands write there and do not see the other.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));
let chromium: OpenBrowser;
let served: Served;
let page: Page;
const problems: string[] = [];

beforeAll(async () => {
  served = await startServe();
  await completeIdentity(served);
  const fake = join(served.home, "bin", "fake");
  mkdirSync(join(served.home, "bin"), { recursive: true });
  writeFileSync(fake, "#!/bin/sh\nexit 0\n");
  chmodSync(fake, 0o755);
  await ok(served, "app_control_add_custom", { displayName: "Fake", executablePath: fake });
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
  page = await openSettingsCategory(chromium, served, "Programmzugriff", problems);
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
});

const fakeRow = (): Locator => page.getByRole("listitem", { name: "Fake" });

describe("the program access settings", () => {
  it("releases a program the user added and lists the decision in the log", async () => {
    await fakeRow().getByText("Noch nicht entschieden").waitFor();
    await shootAtEverySize(page, `${artifacts}programs-undecided`);
    await fakeRow().getByRole("button", { name: "Freigeben", exact: true }).click();
    await fakeRow().getByText("Freigegeben", { exact: true }).waitFor();
    await fakeRow().getByRole("switch", { name: "Starten" }).waitFor();
    await page.locator("summary", { hasText: "Protokoll" }).click();
    await page.getByText(/"app":"custom\.fake"/).first().waitFor();
    await shootAtEverySize(page, `${artifacts}programs-released`, { fullPage: true });
    expect(problems).toEqual([]);
  });

  it("releases the shell with a folder added in its dialog, refusing one that holds programs' settings", async () => {
    const settings = join(served.home, ".projekte", "eins");
    const holiday = join(served.home, "Bilder", "Urlaub");
    mkdirSync(settings, { recursive: true });
    mkdirSync(holiday, { recursive: true });
    const shellRow = page.getByRole("listitem", { name: "Shell (sh)" });
    await shellRow.getByRole("button", { name: "Freigeben", exact: true }).click();
    await shellRow.getByRole("switch", { name: "Befehle ausführen" }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByText(/Die Shell darf nur in diesen Ordnern schreiben/).waitFor();
    await dialog.getByText(/Lesen darf sie die Ordner des Systems/).waitFor();
    await dialog.getByRole("list", { name: "Immer freigegeben" }).getByText("/tmp", { exact: true }).waitFor();
    const added = dialog.getByRole("list", { name: "Von dir hinzugefügt" });
    page.once("dialog", (prompt) => void prompt.accept(settings));
    await dialog.getByRole("button", { name: "Ordner hinzufügen" }).click();
    await added.getByText(settings).waitFor();
    await dialog.getByRole("button", { name: "Freigeben", exact: true }).click();
    await dialog.getByRole("alert").getByText(/ist ein versteckter Ordner deines Benutzerordners/).waitFor();
    await added.getByRole("button", { name: "Entfernen" }).click();
    await dialog.getByRole("alert").waitFor({ state: "detached" });
    page.once("dialog", (prompt) => void prompt.accept(holiday));
    await dialog.getByRole("button", { name: "Ordner hinzufügen" }).click();
    await added.getByText(holiday).waitFor();
    await shootAtEverySize(page, `${artifacts}programs-shell-release`);
    // The whole dialog in the window, however far down the page its card lies.
    for (const [width, height] of windowSizes) {
      await page.setViewportSize({ width, height });
      const box = (await dialog.boundingBox())!;
      expect({ top: box.y >= 0, bottom: box.y + box.height <= height }).toEqual({ top: true, bottom: true });
    }
    await page.setViewportSize({ width: 1280, height: 800 });
    await dialog.getByRole("button", { name: "Freigeben", exact: true }).click();
    await dialog.waitFor({ state: "detached" });
    await shellRow.getByRole("button", { name: "Ordner zum Schreiben" }).waitFor();
    const ran = (await ok(served, "app_control_run_shell", {
      appKey: "shell.cmd",
      command: `echo eins > '${holiday}/a'; echo zwei > '${settings}/b'; ls -A ~`,
    })) as { stdout: string };
    expect(readFileSync(join(holiday, "a"), "utf8")).toBe("eins\n");
    expect(existsSync(join(settings, "b"))).toBe(false);
    expect(ran.stdout.split("\n")).toContain("Bilder");
    expect(ran.stdout).not.toContain(".projekte");
    expect(problems).toEqual([]);
  });
});
