import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { InvokeName } from "../../client/transport";
import { installFakeTransport } from "../../testing/fakeTransport";
import { pagedAnswer } from "../../testing/pagedAnswer";
import { resetStores } from "../../testing/resetStores";
import { CalendarPage } from "./CalendarPage";
import type { CalendarEvent } from "./calendarTypes";
import { listedDays } from "./eventDays";
import { emptyDraft, eventRequest, upcomingRange } from "./eventForm";

afterEach(() => {
  cleanup();
  resetStores();
  vi.restoreAllMocks();
});

type Answers = Partial<Record<InvokeName, (args: Record<string, unknown>) => unknown>>;

const event = (id: number, summary: string, source: string, allDay = 0): CalendarEvent => ({
  id,
  summary,
  location: null,
  startsAt: "2030-05-01T07:30:00Z",
  endsAt: null,
  allDay,
  source,
});

// The calendar's paged answer: the window's events under "events".
const calendarPage = (events: CalendarEvent[]) => (args: Record<string, unknown>) => {
  const { items, ...rest } = pagedAnswer(events)(args);
  return { events: items, ...rest };
};

function renderPage(answers: Answers) {
  const bridge = installFakeTransport(answers);
  render(
    <MemoryRouter>
      <CalendarPage />
    </MemoryRouter>,
  );
  return { calls: (name: string) => bridge.invoke.mock.calls.filter(([called]) => called === name).map(([, args]) => args) };
}

describe("the calendar page", () => {
  it("lists the events with delete only for own ones and the imported calendars", async () => {
    renderPage({
      list_calendar_events: calendarPage([event(1, "Zahnarzt", "Selbst angelegt"), event(2, "Feiertag", "fixture.ics", 1)]),
      list_calendar_sources: () => [["fixture.ics", 1]],
    });
    await screen.findByText("Zahnarzt");
    expect(screen.getAllByRole("button", { name: "Löschen" })).toHaveLength(1);
    expect(screen.getByText("1 Termin")).toBeTruthy();
    expect(screen.getByText(/ganztägig/)).toBeTruthy();
  });

  it("names a subscribed calendar as the user did and removes it by its source", async () => {
    vi.spyOn(window, "confirm").mockReturnValue(true);
    const { calls } = renderPage({
      list_calendar_events: calendarPage([]),
      list_calendar_sources: () => [
        ["feed:0d11a0b2c3d4e5f6", 12],
        ["fixture.ics", 1],
      ],
      list_calendar_subscriptions: () => [{ id: 1, name: "Backstube", sourceKey: "feed:0d11a0b2c3d4e5f6" }],
      delete_calendar_source: () => 12,
    });
    await screen.findByText("Backstube");
    expect(screen.getByText("fixture.ics")).toBeTruthy();
    expect(screen.queryByText(/feed:/)).toBeNull();
    fireEvent.click(screen.getAllByRole("button", { name: "Entfernen" })[0]);
    await waitFor(() => expect(calls("delete_calendar_source")).toEqual([{ source: "feed:0d11a0b2c3d4e5f6" }]));
    expect(window.confirm).toHaveBeenCalledWith(expect.stringContaining("„Backstube"));
  });

  it("still lists the events when only the calendars fail, and says why", async () => {
    renderPage({
      list_calendar_events: calendarPage([event(1, "Zahnarzt", "Selbst angelegt")]),
      list_calendar_sources: () => {
        throw { message: "Datenbankfehler. Bitte versuche es erneut." };
      },
    });
    await screen.findByText("Zahnarzt");
    expect(screen.getByRole("alert").textContent).toContain("Grund: Datenbankfehler. Bitte versuche es erneut.");
  });

  it("says what an import brought in, which zones it read as UTC and which series it left out", async () => {
    const { calls } = renderPage({
      list_calendar_events: calendarPage([]),
      list_calendar_sources: () => [["Messen.ics", 294286]],
      import_ics_file: () => ({
        source: "Messen.ics",
        written: 294286,
        readAsUtc: 3,
        unknownZones: ["Nowhere"],
        readAsUtcNote: "Zeitzone unbekannt — als UTC gelesen",
        skippedSeries: 12,
        skippedTitles: ["Tick", ...Array.from({ length: 9 }, (_, i) => `Serie ${i}`)],
        note: "Wiederholung zu dicht — übersprungen",
      }),
    });
    // Counts are written with the interface language's thousands separator.
    await screen.findByText("294.286 Termine");
    // jsdom's files cannot be read; this one can.
    const bytes = new TextEncoder().encode("BEGIN:VCALENDAR\r\n");
    const file = Object.assign(new File([bytes], "Messen.ics"), { arrayBuffer: async () => bytes.buffer });
    fireEvent.drop(document.querySelector(".mv-calendar__head")!, { dataTransfer: { types: ["Files"], files: [file], dropEffect: "none" } });
    const status = await screen.findByRole("status");
    expect(calls("import_ics_file")).toHaveLength(1);
    expect(status.textContent).toContain("„Messen.ics“: 294.286 Termine übernommen.");
    expect(status.textContent).toContain("Zeitzone unbekannt — als UTC gelesen: 3 Termine („Nowhere“).");
    expect(status.textContent).toContain("Wiederholung zu dicht — übersprungen: „Tick“, „Serie 0“");
    expect(status.textContent).toContain("„Serie 8“ und 2 weitere.");
    // The next action puts it away.
    fireEvent.click(screen.getByRole("button", { name: "Termin anlegen" }));
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("lists an all-day event of several days on each of its days, in the order of the days", async () => {
    const day = (offset: number) => new Date(Date.UTC(new Date().getUTCFullYear(), new Date().getUTCMonth(), new Date().getUTCDate() + offset)).toISOString().replace(/\.\d+Z$/, "Z");
    const fair = { ...event(1, "Messe", "Messen.ics", 1), startsAt: day(1), endsAt: day(6) };
    const call = { ...event(2, "Anruf", "Selbst angelegt"), startsAt: day(3).replace("T00:", "T09:") };
    renderPage({ list_calendar_events: calendarPage([fair, call]), list_calendar_sources: () => [] });
    await screen.findByText("Anruf");
    const titles = [...document.querySelectorAll(".mv-calendar__event-title")].map((line) => line.textContent);
    expect(titles).toEqual(["Messe", "Messe", "Messe", "Anruf", "Messe", "Messe"]);
    expect(screen.getAllByText(/ganztägig/)).toHaveLength(5);
  });

  it("lists a timed event on each local day it covers, and one begun before the period from its first day in it", async () => {
    const today = new Date();
    const local = (day: number, hour: number, minute = 0) =>
      new Date(today.getFullYear(), today.getMonth(), today.getDate() + day, hour, minute).toISOString().replace(/\.\d+Z$/, "Z");
    const fair = { ...event(1, "Messe", "Messen.ics"), startsAt: local(3, 10), endsAt: local(5, 16, 30) };
    const late = { ...event(2, "Spätschicht", "Selbst angelegt"), startsAt: local(6, 22), endsAt: local(7, 0) };
    const trip = { ...event(3, "Reise", "Selbst angelegt"), startsAt: local(1, 8), endsAt: local(9, 18) };
    const days = listedDays([fair, late, trip], local(4, 0), local(40, 0));
    expect(days.map(({ event: { id }, startsAt, part }) => [id, startsAt, part])).toEqual([
      [1, local(4, 0), "middle"],
      [3, local(4, 0), "middle"],
      [1, local(5, 0), "last"],
      [3, local(5, 0), "middle"],
      [3, local(6, 0), "middle"],
      [2, local(6, 22), "whole"],
      [3, local(7, 0), "middle"],
      [3, local(8, 0), "middle"],
      [3, local(9, 0), "last"],
    ]);

    renderPage({ list_calendar_events: calendarPage([fair]), list_calendar_sources: () => [] });
    await screen.findAllByText("Messe");
    const whens = [...document.querySelectorAll(".mv-calendar__event .mv-calendar__muted")].map((line) => line.textContent ?? "");
    expect(whens).toHaveLength(3);
    expect(whens[0]).toMatch(/· ab 10:00$/);
    expect(whens[1]).toMatch(/· ganztägig$/);
    expect(whens[2]).toMatch(/· bis 16:30$/);
  });

  it("checks the form and sends an all-day event as its date alone", async () => {
    const { calls } = renderPage({
      list_calendar_events: calendarPage([]),
      list_calendar_sources: () => [],
      create_calendar_event: (args) => ({ ...event(3, String(args.summary), "Selbst angelegt"), ...args }),
    });
    await screen.findByText(/Noch kein Kalender importiert/);
    fireEvent.click(screen.getByRole("button", { name: "Termin anlegen" }));
    fireEvent.click(screen.getByRole("button", { name: "Termin speichern" }));
    expect(screen.getByRole("alert").textContent).toBe("Bitte einen Titel eingeben.");
    fireEvent.change(screen.getByPlaceholderText("z. B. Steuerberater"), { target: { value: "  Urlaub " } });
    fireEvent.click(screen.getByRole("switch"));
    fireEvent.click(screen.getByRole("button", { name: "Termin speichern" }));
    await waitFor(() => expect(calls("create_calendar_event")).toHaveLength(1));
    const sent = calls("create_calendar_event")[0];
    expect(sent.summary).toBe("Urlaub");
    expect(sent.allDay).toBe(true);
    expect(sent.endsAtLocal).toBeNull();
    expect(sent.startsAtLocal).toMatch(/^\d{4}-\d\d-\d\d$/);
    await waitFor(() => expect(screen.queryByText("Neuer Termin")).toBeNull());
  });
});

describe("the event request", () => {
  it("needs a date and, unless all-day, a time", () => {
    const draft = { ...emptyDraft(new Date(2024, 4, 1)), summary: "x", timezone: "Europe/Berlin" };
    expect(eventRequest({ ...draft, time: "", endTime: "10:00" })).toBe("whenMissing");
    expect(eventRequest({ ...draft, date: "" })).toBe("whenMissing");
    expect(eventRequest({ ...draft, endTime: "10:00", location: "  " })).toEqual({
      summary: "x",
      startsAtLocal: "2024-05-01T09:00",
      endsAtLocal: "2024-05-01T10:00",
      timezone: "Europe/Berlin",
      allDay: false,
      location: null,
    });
  });
});

describe("the upcoming period", () => {
  it("is asked for in whole seconds, the form the program reads its bounds in", () => {
    const { from, to } = upcomingRange(new Date(2026, 11, 28, 19, 30, 0, 123));
    for (const bound of [from, to]) expect(bound).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z$/);
  });
});
