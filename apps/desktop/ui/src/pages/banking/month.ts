// A calendar month of the page: the month shown, moved one at a time, and the one a date names.
export interface Month {
  year: number;
  month: number; // 1…12
}

export function currentMonth(now = new Date()): Month {
  return { year: now.getFullYear(), month: now.getMonth() + 1 };
}

export function addMonths({ year, month }: Month, step: number): Month {
  const index = year * 12 + (month - 1) + step;
  return { year: Math.floor(index / 12), month: (index % 12) + 1 };
}

export const sameMonth = (a: Month, b: Month) => a.year === b.year && a.month === b.month;

// The month of a text that begins "YYYY-MM", else null.
export function monthOf(text: string | null | undefined): Month | null {
  const found = /^(\d{4})-(\d{2})/.exec(text ?? "");
  if (!found) return null;
  const month = Number(found[2]);
  return month >= 1 && month <= 12 ? { year: Number(found[1]), month } : null;
}

export function monthLabel({ year, month }: Month, locale = "de-DE"): string {
  return new Intl.DateTimeFormat(locale, { month: "long", year: "numeric" }).format(new Date(year, month - 1, 1));
}

const twoDigits = (n: number) => String(n).padStart(2, "0");

// The first and the last day of the month, "YYYY-MM-DD".
export function monthRange({ year, month }: Month): { from: string; to: string } {
  const last = new Date(year, month, 0).getDate();
  return { from: `${year}-${twoDigits(month)}-01`, to: `${year}-${twoDigits(month)}-${twoDigits(last)}` };
}
