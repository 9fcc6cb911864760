import { invoke } from "../../../client/transport";

// The mentor as its card reads it: the advice per goal, a goal's tasks, the focus list and the
// decisions on both. Amounts are hundredths of the unit (cents for money).
// What an evidence value counts: money, the goal's own unit, or a number of things (records, days).
export type EvidenceUnit = "money" | "quantity" | "count";

export interface Evidence {
  label: string;
  valueCents: number;
  source: string;
  unit: EvidenceUnit;
}

export interface Observation {
  id: string;
  statement: string;
  evidence: Evidence[];
}

export interface Recommendation {
  ruleId: string;
  step: string;
  because: string[];
}

export interface GoalAdvice {
  goalId: number;
  standing: "actionable" | "on-track" | "insufficient";
  observations: Observation[];
  recommendation: Recommendation | null;
  whyNot: string | null;
}

export type TaskStatus = "proposed" | "accepted" | "declined" | "done";

export interface MentorTask {
  id: number;
  status: TaskStatus;
  ruleId: string;
  step: string;
  because: string; // the JSON text of the list at decision time
  decidedAt: string | null;
  outcomeNote: string | null;
}

export interface FocusItem {
  rank: number;
  subject: { kind: "invoice"; id: string } | { kind: "goal"; id: number };
  title: string;
  atStakeCents: number;
  whyRank: string;
  observations: Observation[];
  recommendation: Recommendation;
}

export type FocusTaskStatus = "accepted" | "declined" | "done" | "resolved";

export interface FocusTask {
  id: number;
  status: FocusTaskStatus;
  subjectId: string;
  ruleId: string;
  step: string;
  decidedAt: string;
  resolvedReason: string | null;
  outcomeNote: string | null;
}

export interface MentorFocus {
  items: FocusItem[];
  tasks: FocusTask[];
  openWithoutDueDate: number;
  declinedHidden: number;
}

const answer = (goalId: number, recommendation: Recommendation) => ({
  goalId,
  ruleId: recommendation.ruleId,
  step: recommendation.step,
  because: recommendation.because,
});

export const mentorApi = {
  advice: (today: string) => invoke<GoalAdvice[]>("mentor_advice", { today }),
  tasksForGoal: (goalId: number) => invoke<MentorTask[]>("mentor_tasks_for_goal", { goalId }),
  accept: (goalId: number, recommendation: Recommendation) =>
    invoke<MentorTask>("mentor_accept_task", answer(goalId, recommendation)),
  decline: (goalId: number, recommendation: Recommendation) =>
    invoke<MentorTask>("mentor_decline_task", answer(goalId, recommendation)),
  complete: (id: number, outcomeNote: string | null) => invoke<MentorTask>("mentor_complete_task", { id, outcomeNote }),
  focus: (today: string) => invoke<MentorFocus>("mentor_focus", { today }),
  focusAccept: (invoiceId: string, today: string) => invoke<FocusTask>("mentor_focus_accept", { invoiceId, today }),
  focusDecline: (invoiceId: string, today: string) => invoke<FocusTask>("mentor_focus_decline", { invoiceId, today }),
  focusComplete: (id: number, outcomeNote: string | null) =>
    invoke<FocusTask>("mentor_focus_complete", { id, outcomeNote }),
};
