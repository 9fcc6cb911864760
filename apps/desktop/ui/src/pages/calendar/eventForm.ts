import type { NewEventRequest } from "./calendarTypes";

export interface EventDraft {
  summary: string;
  date: string;
  time: string;
  endTime: string;
  timezone: string;
  allDay: boolean;
  location: string;
}

// The machine's zone, "Europe/Berlin" when it cannot be read.
export function systemTimezone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || "Europe/Berlin";
  } catch {
    return "Europe/Berlin";
  }
}

function localDay(date: Date): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

export function emptyDraft(now = new Date()): EventDraft {
  return { summary: "", date: localDay(now), time: "09:00", endTime: "", timezone: systemTimezone(), allDay: false, location: "" };
}

// The request, or the text key of what is missing.
export function eventRequest(draft: EventDraft): NewEventRequest | "titleMissing" | "whenMissing" {
  const summary = draft.summary.trim();
  if (!summary) return "titleMissing";
  if (!draft.date || (!draft.allDay && !draft.time)) return "whenMissing";
  const location = draft.location.trim();
  return {
    summary,
    startsAtLocal: draft.allDay ? draft.date : `${draft.date}T${draft.time}`,
    endsAtLocal: !draft.allDay && draft.endTime ? `${draft.date}T${draft.endTime}` : null,
    timezone: draft.timezone,
    allDay: draft.allDay,
    location: location || null,
  };
}

// From local midnight of the first day of this month to local midnight of the last day of the
// second month after it, in UTC as the events are stored: whole seconds and "Z", the form the
// program compares its bounds in.
export function upcomingRange(now = new Date()): { from: string; to: string } {
  const from = new Date(now.getFullYear(), now.getMonth(), 1);
  const to = new Date(now.getFullYear(), now.getMonth() + 3, 0);
  return { from: storedInstant(from), to: storedInstant(to) };
}

function storedInstant(moment: Date): string {
  return moment.toISOString().replace(/\.\d+Z$/, "Z");
}
