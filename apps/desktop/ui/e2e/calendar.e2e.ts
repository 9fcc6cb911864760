import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { startFeedDouble, type FeedDouble } from "./feedDouble";
import { completeIdentity, markGreetingsSeen } from "./greetings";
import { countFrames, expectIdle, nodesUnder } from "./idleFrames";
import { dragFileOver } from "./dropFile";
import { ok, startServe, type Served } from "./serve";

// The calendar of a signed-out user in the development program, which trusts the feed double's
// authority: an appointment typed into the form shows among the next three months, and a feed
// connected in the settings shows its name and only its shortened address.

const artifacts = fileURLToPath(new URL("../../../../test-artifacts/", import.meta.url));

let chromium: OpenBrowser;
let served: Served;
let feed: FeedDouble;
let page: Page;
const problems: string[] = [];

beforeAll(async () => {
  feed = await startFeedDouble();
  served = await startServe({ MIREVAST_TEST_CA_FILE: feed.caFile }, { binary: process.env.MIREVAST_DEVELOPMENT_BINARY });
  await completeIdentity(served);
  chromium = await openBrowser();
  mkdirSync(artifacts, { recursive: true });
  page = await chromium.newPage(1280, 800);
  page.on("pageerror", (error) => problems.push(error.message));
  await markGreetingsSeen(page);
  await page.goto(served.address);
});
afterAll(async () => {
  await chromium?.close();
  await served?.stop();
  await feed?.stop();
});

async function shoot(name: string): Promise<void> {
  for (const [width, height] of [
    [1280, 800],
    [1920, 1080],
  ]) {
    await page.setViewportSize({ width, height });
    await page.screenshot({ path: `${artifacts}calendar-${name}-${width}x${height}.png`, fullPage: true });
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}

describe("the calendar", () => {
  it("shows an appointment made in the form among the next three months", async () => {
    await page.evaluate(() => (window.location.hash = "#/calendar"));
    await page.getByText("Noch kein Kalender importiert.", { exact: false }).waitFor();
    await page.getByRole("button", { name: "Termin anlegen" }).click();
    await page.getByPlaceholder("z. B. Steuerberater").fill("Steuerberater");
    await page.getByRole("button", { name: "Termin speichern" }).click();
    const upcoming = page.locator(".mv-calendar__upcoming");
    await upcoming.getByText("Steuerberater").waitFor();
    const stored = (await ok(served, "list_calendar_sources")) as [string, number][];
    expect(stored).toEqual([["Selbst angelegt", 1]]);
    await shoot("own-event");
  });

  it("connects a feed in the settings and shows it shortened", async () => {
    await page.evaluate(() => (window.location.hash = "#/settings"));
    await page.locator(".mv-settings__category", { hasText: "Kalender" }).click();
    await page.getByPlaceholder("Name, z. B. Arbeit").fill("Arbeit");
    await page.getByPlaceholder("https://… oder webcal://…").fill(feed.url);
    await page.getByRole("button", { name: "Verbinden" }).click();
    await page.getByText("Arbeit ist verbunden.").waitFor();
    const host = new URL(feed.url).host;
    await page.getByText(`${host}/…/…ic.ics`).waitFor();
    expect(await page.getByText(feed.url).count()).toBe(0);
    await shoot("feed");

    await page.evaluate(() => (window.location.hash = "#/calendar"));
    await page.locator(".mv-calendar__upcoming").getByText("Lieferant anrufen").waitFor();
    expect(problems).toEqual([]);
  });
  it("imports an .ics file picked in the browser's file chooser", async () => {
    await page.evaluate(() => (window.location.hash = "#/calendar"));
    const day = new Date(Date.now() + 7 * 86_400_000).toISOString().slice(0, 10).replaceAll("-", "");
    const path = join(served.home, "Messen.ics");
    const lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//e2e//DE", "BEGIN:VEVENT", "UID:messe-1@e2e", `DTSTAMP:${day}T080000Z`];
    lines.push(`DTSTART:${day}T090000Z`, `DTEND:${day}T170000Z`, "SUMMARY:Keramikmesse Kiel", "END:VEVENT", "END:VCALENDAR", "");
    writeFileSync(path, lines.join("\r\n"));
    const chooser = page.waitForEvent("filechooser");
    await page.getByRole("button", { name: ".ics-Datei importieren" }).click();
    await (await chooser).setFiles(path);
    await page.locator(".mv-calendar__upcoming").getByText("Keramikmesse Kiel").waitFor();
  });
  it("says after an import which zone it read as UTC and which series it left out", async () => {
    const day = new Date(Date.now() + 5 * 86_400_000).toISOString().slice(0, 10).replaceAll("-", "");
    const lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//e2e//DE", "BEGIN:VEVENT", "UID:fern-1@e2e", `DTSTAMP:${day}T080000Z`];
    lines.push(`DTSTART;TZID=Nirgendwo/Fern:${day}T100000`, "SUMMARY:Anruf aus der Ferne", "END:VEVENT");
    lines.push("BEGIN:VEVENT", "UID:tick@e2e", "DTSTART:19700101T000000Z", "RRULE:FREQ=SECONDLY", "SUMMARY:Tick", "END:VEVENT", "END:VCALENDAR", "");
    const path = join(served.home, "Ferne.ics");
    writeFileSync(path, lines.join("\r\n"));
    const chooser = page.waitForEvent("filechooser");
    await page.getByRole("button", { name: ".ics-Datei importieren" }).click();
    await (await chooser).setFiles(path);
    const status = page.locator(".mv-calendar__imported");
    await status.getByText("„Ferne.ics“: 1 Termin übernommen.").waitFor();
    await status.getByText("Zeitzone unbekannt — als UTC gelesen: 1 Termin („Nirgendwo/Fern“).").waitFor();
    await status.getByText("Wiederholung zu dicht — übersprungen: „Tick“.").waitFor();
    await page.locator(".mv-calendar__upcoming").getByText("Anruf aus der Ferne").waitFor();
    await shoot("import-notes");
  });
  it("imports an .ics file dropped on the page's head", async () => {
    const day = new Date(Date.now() + 9 * 86_400_000).toISOString().slice(0, 10).replaceAll("-", "");
    const lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//e2e//DE", "BEGIN:VEVENT", "UID:markt-1@e2e", `DTSTAMP:${day}T080000Z`];
    lines.push(`DTSTART:${day}T070000Z`, `DTEND:${day}T120000Z`, "SUMMARY:Töpfermarkt Lübeck", "END:VEVENT", "END:VCALENDAR", "");
    const file = Buffer.from(lines.join("\r\n"));
    const head = page.locator(".mv-calendar__head");
    await head.getByText("Oder Dateien hierher ziehen.").waitFor();
    await dragFileOver(head, "Markt.ics", file, "hover");
    await head.getByText("Zum Hinterlegen loslassen").waitFor();
    await shoot("drop");
    await dragFileOver(head, "Markt.ics", file);
    await page.locator(".mv-calendar__upcoming").getByText("Töpfermarkt Lübeck").waitFor();
  });
});

describe("a calendar of thousands of occurrences", () => {
  it("shows one page of them with their count, a few hundred elements, and draws nothing idle", async () => {
    const day = new Date().toISOString().slice(0, 10).replaceAll("-", "");
    const lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//e2e//DE"];
    for (let i = 0; i < 40; i += 1) {
      const time = `${String(6 + (i % 12)).padStart(2, "0")}${String(i % 60).padStart(2, "0")}00Z`;
      lines.push("BEGIN:VEVENT", `UID:serie-${i}@e2e`, `DTSTAMP:${day}T000000Z`, `DTSTART:${day}T${time}`, "DURATION:PT15M", "RRULE:FREQ=DAILY", `SUMMARY:Serie ${i}`, "END:VEVENT");
    }
    lines.push("END:VCALENDAR", "");
    const path = join(served.home, "Serien.ics");
    writeFileSync(path, lines.join("\r\n"));
    await ok(served, "import_ics_file", { sourcePath: path });
    await page.addInitScript(countFrames);
    await page.reload();
    await page.evaluate(() => (window.location.hash = "#/calendar"));
    const range = page.locator(".mv-list-pager__range");
    await range.waitFor();
    expect(await range.textContent()).toMatch(/^1–20 von \d\.\d{3}$/);
    const listNodes = await nodesUnder(page, ".mv-calendar__events");
    console.log(JSON.stringify({ calendarListNodes: listNodes, calendarRange: await range.textContent() }));
    expect(listNodes).toBeLessThan(2000);
    await page.getByRole("button", { name: "Weiter" }).click();
    await page.getByText(/^21–40 von /).waitFor();
    await shoot("paged");
    await expectIdle(page);
    expect(problems).toEqual([]);
  }, 90_000);
});
