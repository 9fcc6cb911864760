import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { openSettingsCategory } from "./settingsPage";
import { completeIdentity } from "./greetings";
import { shootAtEverySize } from "./pageFit";
import { ok, startServe, type Served } from "./serve";

// Settings → Programmzugriff of the served program: a program of the user's own is listed as
// not decided yet, released for starting, and the decision stands in the log; the shell is
// released to run commands through the dialog that says where it writes, with a folder added
// there, which its commands then write in.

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

  it("releases the shell with a folder added in its dialog, which its commands then write in", async () => {
    const projects = join(served.home, ".projekte", "eins");
    const sibling = join(served.home, ".projekte", "zwei");
    mkdirSync(projects, { recursive: true });
    mkdirSync(sibling, { recursive: true });
    const shellRow = page.getByRole("listitem", { name: "Shell (sh)" });
    await shellRow.getByRole("button", { name: "Freigeben", exact: true }).click();
    await shellRow.getByRole("switch", { name: "Befehle ausführen" }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByText(/Die Shell darf nur in diesen Ordnern schreiben/).waitFor();
    await dialog.getByRole("list", { name: "Immer freigegeben" }).getByText("/tmp", { exact: true }).waitFor();
    page.once("dialog", (prompt) => void prompt.accept(projects));
    await dialog.getByRole("button", { name: "Ordner hinzufügen" }).click();
    await dialog.getByRole("list", { name: "Von dir hinzugefügt" }).getByText(projects).waitFor();
    await shootAtEverySize(page, `${artifacts}programs-shell-release`);
    await dialog.getByRole("button", { name: "Freigeben", exact: true }).click();
    await dialog.waitFor({ state: "detached" });
    await shellRow.getByRole("button", { name: "Ordner zum Schreiben" }).waitFor();
    await ok(served, "app_control_run_shell", {
      appKey: "shell.cmd",
      command: `echo eins > '${projects}/a'; echo zwei > '${sibling}/b'`,
    });
    expect(readFileSync(join(projects, "a"), "utf8")).toBe("eins\n");
    expect(existsSync(join(sibling, "b"))).toBe(false);
    expect(problems).toEqual([]);
  });
});
