import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { InvokeName } from "../../../client/transport";
import { installFakeTransport } from "../../../testing/fakeTransport";
import { resetStores } from "../../../testing/resetStores";
import { registerSettingsTexts } from "../texts/registerSettingsTexts";
import { CalendarSubscriptionsCard } from "./CalendarSubscriptionsCard";
import type { CalendarSubscription } from "./calendarSubscriptionsApi";
import { shortAddress } from "./shortAddress";

beforeAll(registerSettingsTexts);
afterEach(() => {
  cleanup();
  resetStores();
  vi.restoreAllMocks();
});

type Answers = Partial<Record<InvokeName, (args: Record<string, unknown>) => unknown>>;

describe("shortening a feed address", () => {
  it("keeps the host and the end of the last segment", () => {
    const token = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    expect(shortAddress(`https://calendar.example.com/ical/${token}`)).toBe("calendar.example.com/…/…89ABCD");
    expect(shortAddress("https://host.example")).toBe("host.example/…/");
    expect(shortAddress("x".repeat(41))).toBe(`${"x".repeat(32)}…`);
    expect(shortAddress("kein Link")).toBe("kein Link");
  });
});

describe("connected calendars", () => {
  it("connects a feed, shows it shortened with its reading's notes and syncs it", async () => {
    const rows: CalendarSubscription[] = [];
    const bridge = installFakeTransport({
      calendar_providers: () => [{ id: "timetree", name: "TimeTree", available: false, note: "Geht nicht.", limitation: "TIMETREE_EXTERNAL_PROVIDER_LIMITATION" }],
      list_calendar_subscriptions: () => rows,
      add_calendar_subscription: ({ name }) => {
        rows.push({
          id: 1,
          name: String(name) || "Kalender",
          url: "https://127.0.0.1:4443/feeds/secret-token-abcdef",
          provider: "other",
          enabled: true,
          lastSyncedAt: "2024-05-01 07:30:12",
          lastError: null,
          lastAdded: 1234,
          lastUpdated: 0,
          lastRemoved: 0,
          lastReadAsUtc: 2,
          lastUnknownZones: ["Nowhere"],
          lastSkippedSeries: 1,
          lastSkippedTitles: ["Tick"],
        });
        return rows[0];
      },
      sync_calendar_subscription: () => ({ unchanged: true, added: 0, updated: 0, removed: 0 }),
    } satisfies Answers);
    render(<CalendarSubscriptionsCard />);
    await screen.findByText("Noch kein Kalender verbunden");
    expect(screen.getByText("Nicht möglich")).toBeTruthy();
    expect(document.body.textContent).not.toContain("TIMETREE_EXTERNAL_PROVIDER_LIMITATION");
    fireEvent.change(screen.getByPlaceholderText("Name, z. B. Arbeit"), { target: { value: "Arbeit" } });
    fireEvent.change(screen.getByPlaceholderText("https://… oder webcal://…"), { target: { value: "webcal://x" } });
    fireEvent.keyDown(screen.getByPlaceholderText("https://… oder webcal://…"), { key: "Enter" });
    await screen.findByText("Arbeit ist verbunden.");
    await screen.findByText("127.0.0.1:4443/…/…abcdef");
    expect(screen.getByText(/1\.234 neu, 0 geändert, 0 entfernt/)).toBeTruthy();
    // What its reading could only guess or left out stays on its card.
    expect(screen.getByText("Zeitzone unbekannt — als UTC gelesen: 2 Termine („Nowhere“).")).toBeTruthy();
    expect(screen.getByText("Wiederholung zu dicht — übersprungen: „Tick“.")).toBeTruthy();
    const sync = screen.getByRole("button", { name: "Jetzt abgleichen" });
    await waitFor(() => expect((sync as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(sync);
    await screen.findByText("Arbeit: keine Änderungen.");
    expect(bridge.invoke.mock.calls.some(([name]) => name === "sync_calendar_subscription")).toBe(true);
  });
});
