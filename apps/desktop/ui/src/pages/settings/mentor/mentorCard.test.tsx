import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { resetStores } from "../../../testing/resetStores";
import { renderSettings } from "../testing/renderSettings";
import type { Evidence, FocusItem, GoalAdvice, MentorFocus, MentorTask } from "./mentorApi";
import { evidenceValueText, goalDecision } from "./mentorRules";
import { localToday } from "../goals/goalRules";

afterEach(resetStores);

const behind: GoalAdvice = {
  goalId: 7,
  standing: "actionable",
  observations: [
    {
      id: "obs.progress",
      statement: "„<b>Umsatz</b>“ steht bei 30,00 von 100,00 — 30 %.",
      evidence: [{ label: "Ist", valueCents: 3000, source: "business_goals #7 · current_value_cents", unit: "money" }],
    },
    {
      id: "obs.time-left",
      statement: "Noch 12 Tage im Zeitraum.",
      evidence: [{ label: "Verbleibende Tage", valueCents: 1200, source: "business_goals #7 · period_end", unit: "count" }],
    },
  ],
  recommendation: { ruleId: "mentor.behind-pace", step: "Lücke aufteilen", because: ["obs.progress", "obs.pace"] },
  whyNot: null,
};

const task = (id: number, status: MentorTask["status"], because = '["obs.progress","obs.pace"]'): MentorTask => ({
  id,
  status,
  ruleId: "mentor.behind-pace",
  step: "Lücke aufteilen",
  because,
  decidedAt: "2025-01-16 10:00:00",
  outcomeNote: null,
});

const invoiceItem: FocusItem = {
  rank: 1,
  subject: { kind: "invoice", id: "42" },
  title: "Rechnung 2024-001 · <i>Kunde A</i>",
  atStakeCents: 100000,
  whyRank: "1000,00 offen seit 14 Tagen.",
  observations: [],
  recommendation: { ruleId: "mentor.overdue-receivable", step: "Zahlungserinnerung schicken", because: [] },
};

const focus = (extra: Partial<MentorFocus> = {}): MentorFocus => ({
  items: [invoiceItem],
  tasks: [],
  openWithoutDueDate: 2,
  declinedHidden: 1,
  ...extra,
});

describe("the mentor's rules", () => {
  it("blocks a recommendation only by a decline on the same evidence", () => {
    const recommendation = behind.recommendation!;
    expect(goalDecision([], recommendation).kind).toBe("open");
    expect(goalDecision([task(1, "declined")], recommendation).kind).toBe("declinedBefore");
    expect(goalDecision([task(1, "declined", '["obs.pace"]')], recommendation).kind).toBe("open");
    expect(goalDecision([task(1, "declined"), task(2, "done")], recommendation).kind).toBe("open");
    // An accepted task stays accepted, whatever was declined beside it.
    expect(goalDecision([task(2, "declined"), task(1, "accepted")], recommendation).kind).toBe("accepted");
  });

  it("writes an evidence value by what it counts", () => {
    const cases: [Evidence["unit"], number, boolean, string][] = [
      ["money", 123456, false, "1.234,56"],
      ["money", 50, true, "0,50"],
      ["count", 0, false, "0"],
      ["count", 1200, true, "12"],
      ["quantity", 3050, false, "30,5"],
      ["quantity", 4000, false, "40"],
    ];
    for (const [unit, valueCents, exact, text] of cases) {
      expect(evidenceValueText({ label: "x", valueCents, source: "y", unit }, "de-DE", exact)).toBe(text);
    }
  });
});

describe("the mentor card", () => {
  it("shows the focus and the advice as text, with today's local date", async () => {
    const { calls } = renderSettings({
      mentor_advice: () => [behind],
      mentor_tasks_for_goal: () => [],
      mentor_focus: () => focus(),
    });
    expect(await screen.findByText("Unternehmer-Mentor")).toBeTruthy();
    expect(await screen.findByText("Rechnung 2024-001 · <i>Kunde A</i>")).toBeTruthy();
    expect(await screen.findByText("„<b>Umsatz</b>“ steht bei 30,00 von 100,00 — 30 %.")).toBeTruthy();
    const evidence = [...document.querySelectorAll(".mv-mentor__evidence")].map((line) => line.textContent);
    expect(evidence).toEqual(["Ist: 30,00 — business_goals #7 · current_value_cents", "Verbleibende Tage: 12 — business_goals #7 · period_end"]);
    expect(screen.getByText("Zuerst")).toBeTruthy();
    expect(screen.getByText(/2 offene Rechnung\(en\) ohne Fälligkeitsdatum/).textContent).toContain(
      "1 Punkt(e) haben Sie abgelehnt",
    );
    expect(screen.getByText("Stützt sich auf: obs.progress, obs.pace · Regel mentor.behind-pace")).toBeTruthy();
    expect(calls("mentor_advice")[0][1]).toEqual({ today: localToday() });
    expect(calls("mentor_focus")[0][1]).toEqual({ today: localToday() });
  });

  it("accepts a goal's step and completes it with the user's words", async () => {
    let tasks: MentorTask[] = [];
    const { calls } = renderSettings({
      mentor_advice: () => [behind],
      mentor_tasks_for_goal: () => tasks,
      mentor_accept_task: () => {
        tasks = [task(3, "accepted")];
        return tasks[0];
      },
      mentor_complete_task: () => ({ ...task(3, "done"), outcomeNote: "Zwei Angebote" }),
    });
    const goal = await screen.findByTestId("mentor-goal");
    fireEvent.click(within(goal).getByRole("button", { name: "Übernehmen" }));
    expect(await within(goal).findByText("Von Ihnen übernommen am 2025-01-16.")).toBeTruthy();
    expect(calls("mentor_accept_task")[0][1]).toEqual({
      goalId: 7,
      ruleId: "mentor.behind-pace",
      step: "Lücke aufteilen",
      because: ["obs.progress", "obs.pace"],
    });
    fireEvent.click(within(goal).getByRole("button", { name: "Erledigt" }));
    fireEvent.change(within(goal).getByLabelText("Was ist daraus geworden? (Ihre Worte)"), {
      target: { value: "  Zwei Angebote  " },
    });
    fireEvent.click(within(goal).getByRole("button", { name: "Als erledigt eintragen" }));
    await waitFor(() => expect(calls("mentor_complete_task")).toHaveLength(1));
    expect(calls("mentor_complete_task")[0][1]).toEqual({ id: 3, outcomeNote: "Zwei Angebote" });
  });

  it("declines an invoice entry with its id and today, and shows an accepted one as taken on", async () => {
    let tasks: MentorFocus["tasks"] = [];
    const { calls } = renderSettings({
      mentor_focus: () => focus({ tasks }),
      mentor_focus_decline: () => ({}),
      mentor_focus_accept: () => {
        tasks = [{ id: 9, status: "accepted", subjectId: "42", ruleId: "mentor.overdue-receivable", step: "s", decidedAt: "2024-03-15 08:00:00", resolvedReason: null, outcomeNote: null }];
        return tasks[0];
      },
    });
    const item = await screen.findByTestId("focus-item");
    fireEvent.click(within(item).getByRole("button", { name: "Nicht jetzt" }));
    await waitFor(() => expect(calls("mentor_focus_decline")).toHaveLength(1));
    expect(calls("mentor_focus_decline")[0][1]).toEqual({ invoiceId: "42", today: localToday() });
    await waitFor(() => expect(within(screen.getByTestId("focus-item")).getByRole("button", { name: "Übernehmen" })).toBeTruthy());
    fireEvent.click(within(screen.getByTestId("focus-item")).getByRole("button", { name: "Übernehmen" }));
    expect(await screen.findByText("Übernommen am 2024-03-15.")).toBeTruthy();
  });
});
