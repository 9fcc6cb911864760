// The goals card's rules, apart from its view: a goal's standing, the form's defaults and the
// checks before a goal is sent.

const pad = (n: number) => String(n).padStart(2, "0");
const dateText = (date: Date) => `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;

// Today on this computer's calendar, "YYYY-MM-DD".
export const localToday = (now: Date = new Date()) => dateText(now);

// The first and the last day of the month `now` lies in.
export function currentMonth(now: Date = new Date()): { start: string; end: string } {
  return {
    start: dateText(new Date(now.getFullYear(), now.getMonth(), 1)),
    end: dateText(new Date(now.getFullYear(), now.getMonth() + 1, 0)),
  };
}

export type GoalStanding = "active" | "planned" | "expired";

// Active while today lies in the period, planned before it, expired after it; the date texts
// compare as the dates do.
export function goalStanding(start: string, end: string, today: string): GoalStanding {
  if (today < start) return "planned";
  return today <= end ? "active" : "expired";
}

export type GoalRefusal = "amount" | "period";

// The amount field's cents (null when empty, NaN when it could not read the text), or why the
// goal cannot be sent.
export function checkGoalForm(cents: number | null, start: string, end: string): { cents: number } | { refusal: GoalRefusal } {
  if (cents === null || !(cents > 0)) return { refusal: "amount" };
  if (end < start) return { refusal: "period" };
  return { cents };
}

const readDate = (text: string) => {
  const date = /^\d{4}-\d{2}-\d{2}$/.test(text) ? new Date(`${text}T00:00:00Z`) : null;
  return date && !Number.isNaN(date.getTime()) ? date : null;
};

// Both dates as the locale writes them ("01.03.2025 – 31.03.2025"); when one is no date, both
// texts as they are.
export function periodText(start: string, end: string, locale: string): string {
  const [from, to] = [readDate(start), readDate(end)];
  if (!from || !to) return `${start} – ${end}`;
  const format = new Intl.DateTimeFormat(locale, { day: "2-digit", month: "2-digit", year: "numeric", timeZone: "UTC" });
  return `${format.format(from)} – ${format.format(to)}`;
}
