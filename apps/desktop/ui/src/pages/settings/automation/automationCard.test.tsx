import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { resetStores } from "../../../testing/resetStores";
import { renderSettings } from "../testing/renderSettings";
import { scheduleOf, type AutomationJob, type AutomationNotice } from "./automationApi";

afterEach(resetStores);

const job: AutomationJob = {
  id: 1,
  kind: "reminder",
  title: "Wasser",
  status: "active",
  when: "alle 30 Minuten",
  nextRunAt: "2025-01-10T10:30:00Z",
  lastRunAt: null,
  lastOutcome: null,
};

describe("the recurring jobs card", () => {
  it("sends the daily time when it is filled, else the minutes, and nothing for unreadable minutes", () => {
    expect(scheduleOf(60, " 08:30 ")).toEqual({ kind: "daily", at: "08:30" });
    expect(scheduleOf(Number.NaN, "08:30")).toEqual({ kind: "daily", at: "08:30" });
    expect(scheduleOf(90, "  ")).toEqual({ kind: "every", minutes: 90 });
    expect(scheduleOf(null, "")).toEqual({ kind: "every", minutes: 0 });
    expect(scheduleOf(Number.NaN, "")).toBeNull();
  });

  it("creates a job, empties its name and text, and shows the back end's refusal", async () => {
    let jobs: AutomationJob[] = [];
    const { calls } = renderSettings({
      automation_list: () => jobs,
      automation_create: (args) => {
        if (args.title === "Fehler") throw { message: "Alle 0 Minuten geht nicht — erlaubt sind 1 bis 10080." };
        jobs = [{ ...job, title: String(args.title) }];
        return jobs[0];
      },
    });
    await screen.findByText("Noch kein Auftrag.");
    const create = screen.getByRole("button", { name: "Auftrag anlegen" }) as HTMLButtonElement;
    expect(create.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Name"), { target: { value: "Wasser" } });
    fireEvent.change(screen.getByLabelText("Text der Erinnerung"), { target: { value: "trinken" } });
    fireEvent.click(create);
    const item = await screen.findByTestId("automation-job");
    expect(item.textContent).toContain("Wasseraktivalle 30 Minuten");
    expect(item.textContent).toContain("Nächster Lauf: 10.01.2025, 10:30 · Letzter: —");
    expect(calls("automation_create")[0][1]).toEqual({
      kind: "reminder",
      title: "Wasser",
      text: "trinken",
      schedule: { kind: "every", minutes: 60 },
    });
    expect((screen.getByLabelText("Name") as HTMLInputElement).value).toBe("");
    expect((screen.getByLabelText("Text der Erinnerung") as HTMLInputElement).value).toBe("");

    fireEvent.change(screen.getByLabelText("Name"), { target: { value: "Fehler" } });
    fireEvent.click(screen.getByRole("button", { name: "Auftrag anlegen" }));
    expect((await screen.findByRole("alert")).textContent).toBe("Alle 0 Minuten geht nicht — erlaubt sind 1 bis 10080.");
    expect((screen.getByLabelText("Name") as HTMLInputElement).value).toBe("Fehler");
  });

  it("counts unread notices, marks one read and reloads when the runner announces runs", async () => {
    let notices: AutomationNotice[] = [
      { id: 8, ranAt: "2025-01-10 10:00:00", notice: "Erinnerung „Wasser“: trinken", readAt: null },
      { id: 7, ranAt: "2025-01-10 09:00:00", notice: "alt", readAt: "2025-01-10 09:05:00" },
    ];
    const { bridge, calls } = renderSettings({
      automation_list: () => [{ ...job, status: "paused", nextRunAt: null, lastOutcome: "Erinnerung gezeigt" }],
      automation_notices: () => notices,
      automation_mark_read: () => {
        notices = notices.map((notice) => ({ ...notice, readAt: "2025-01-10 10:01:00" }));
        return null;
      },
    });
    expect((await screen.findByText("1 neu")).textContent).toBe("1 neu");
    const item = screen.getByTestId("automation-job");
    expect(item.textContent).toContain("pausiert");
    expect(item.textContent).toContain("Nächster Lauf: keiner (pausiert) · Letzter: — · Erinnerung gezeigt");
    within(item).getByRole("button", { name: "Fortsetzen" });
    const [unread, read] = screen.getAllByTestId("automation-notice");
    expect(unread.textContent).toContain("10.01.2025, 10:00 · Erinnerung „Wasser“: trinken");
    expect(within(read).queryByRole("button")).toBeNull();

    fireEvent.click(within(unread).getByRole("button", { name: "Gelesen" }));
    await waitFor(() => expect(screen.queryByText("1 neu")).toBeNull());
    expect(calls("automation_mark_read")[0][1]).toEqual({ id: 8 });

    const loads = calls("automation_notices").length;
    notices = [{ id: 9, ranAt: "2025-01-10 11:00:00", notice: "neu", readAt: null }, ...notices];
    bridge.emit("mirevast://automation-ran", 1);
    expect(await screen.findByText("1 neu")).toBeTruthy();
    expect(calls("automation_notices").length).toBe(loads + 1);
  });
});
