import type { Evidence, FocusTask, MentorTask, Recommendation } from "./mentorApi";

// The mentor card's rules, apart from its view: what a goal's recommendation offers given its
// tasks, and how the evidence amounts are written.

export type GoalDecision =
  | { kind: "accepted"; task: MentorTask }
  | { kind: "declinedBefore"; task: MentorTask }
  | { kind: "open" };

// An accepted task of the rule wins; else the newest task of the rule blocks only when it is a
// decline on exactly today's observation ids (a decline of an accepted task answers the accepted
// one, so an accepted task is never shown as declined).
export function goalDecision(tasks: readonly MentorTask[], recommendation: Recommendation): GoalDecision {
  const ofRule = tasks.filter((task) => task.ruleId === recommendation.ruleId);
  const accepted = ofRule.find((task) => task.status === "accepted");
  if (accepted) return { kind: "accepted", task: accepted };
  const newest = ofRule.reduce<MentorTask | null>((best, task) => (!best || task.id > best.id ? task : best), null);
  if (newest && newest.status === "declined" && newest.because === JSON.stringify(recommendation.because)) {
    return { kind: "declinedBefore", task: newest };
  }
  return { kind: "open" };
}

// The accepted focus task of an invoice, if one is open.
export const acceptedFocusTask = (tasks: readonly FocusTask[], invoiceId: string) =>
  tasks.find((task) => task.status === "accepted" && task.subjectId === invoiceId) ?? null;

// The day of a stored time: its first ten characters.
export const dayOf = (time: string | null) => (time ?? "").slice(0, 10);

// Hundredths as the language writes them, with at least (card) or exactly (focus) two decimals.
export function hundredthsText(valueCents: number, locale: string, exact = false): string {
  return new Intl.NumberFormat(locale, {
    minimumFractionDigits: 2,
    maximumFractionDigits: exact ? 2 : 20,
  }).format(valueCents / 100);
}

// An evidence value by what it counts: money as hundredths, the goal's own unit with the
// decimals it has, a count of records or days as a whole number.
export function evidenceValueText(evidence: Evidence, locale: string, exact = false): string {
  if (evidence.unit === "money") return hundredthsText(evidence.valueCents, locale, exact);
  const digits = evidence.unit === "count" ? 0 : 2;
  return new Intl.NumberFormat(locale, { maximumFractionDigits: digits }).format(evidence.valueCents / 100);
}

// A trimmed note, or none when it is blank.
export const noteOrNull = (note: string) => (note.trim() === "" ? null : note.trim());
