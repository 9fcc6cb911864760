import { invoke } from "../../../client/transport";

// A recurring job as the jobs card reads it; "when" is the schedule in words.
export interface AutomationJob {
  id: number;
  kind: string;
  title: string;
  status: "active" | "paused";
  when: string;
  nextRunAt: string | null;
  lastRunAt: string | null;
  lastOutcome: string | null;
}

// A run that left the user a notice; readAt is null while unread.
export interface AutomationNotice {
  id: number;
  ranAt: string;
  notice: string;
  readAt: string | null;
}

export type Schedule = { kind: "every"; minutes: number } | { kind: "daily"; at: string };

export interface NewJob {
  kind: "reminder" | "mentor_check";
  title: string;
  text: string;
  schedule: Schedule;
}

export const automationRanEvent = "mirevast://automation-ran";

export const automationApi = {
  list: () => invoke<AutomationJob[]>("automation_list"),
  notices: () => invoke<AutomationNotice[]>("automation_notices"),
  create: (job: NewJob) => invoke<AutomationJob>("automation_create", { ...job }),
  pause: (id: number) => invoke<AutomationJob>("automation_pause", { id }),
  resume: (id: number) => invoke<AutomationJob>("automation_resume", { id }),
  runNow: (id: number) => invoke<unknown>("automation_run_now", { id }),
  remove: (id: number) => invoke<null>("automation_delete", { id }),
  markRead: (id: number) => invoke<null>("automation_mark_read", { id }),
};

// A filled daily field wins; otherwise the minutes field's number (an empty field sends 0, which
// the back end refuses with its own text). Nothing while the minutes cannot be read (NaN): the
// field says why.
export function scheduleOf(minutes: number | null, daily: string): Schedule | null {
  const at = daily.trim();
  if (at) return { kind: "daily", at };
  if (minutes !== null && Number.isNaN(minutes)) return null;
  return { kind: "every", minutes: minutes ?? 0 };
}
