import { formatLocale } from "./language";

// Times of the back end: ISO texts, or "YYYY-MM-DD HH:MM:SS[.fff]" from the local database, which
// is UTC. A bare "YYYY-MM-DD" is a calendar day and stays that day in every time zone. Null for a
// missing or unreadable time.
export function parseTime(text: string | null | undefined): Date | null {
  if (!text) return null;
  const day = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (day) return new Date(Number(day[1]), Number(day[2]) - 1, Number(day[3]));
  const sqlForm = /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}(:\d{2}(\.\d+)?)?$/.test(text);
  const time = new Date(sqlForm ? `${text.replace(" ", "T")}Z` : text);
  return Number.isNaN(time.getTime()) ? null : time;
}

// The interface language's medium date, with the short time when asked.
export function formatMediumDate(text: string, language: string, withTime = false): string {
  const time = parseTime(text);
  if (!time) return text;
  const style: Intl.DateTimeFormatOptions = withTime ? { dateStyle: "medium", timeStyle: "short" } : { dateStyle: "medium" };
  return new Intl.DateTimeFormat(formatLocale(language), style).format(time);
}

// dd.mm.yyyy, hh:mm (or only the date) in German; `fallback` for a missing or unreadable time.
export function formatGermanTime(text: string | null | undefined, withTime = true, fallback = "—"): string {
  const time = parseTime(text);
  if (!time) return fallback;
  const date: Intl.DateTimeFormatOptions = { day: "2-digit", month: "2-digit", year: "numeric" };
  const options: Intl.DateTimeFormatOptions = withTime ? { ...date, hour: "2-digit", minute: "2-digit" } : date;
  return new Intl.DateTimeFormat("de-DE", options).format(time);
}
