// The home page's rules, apart from its view: weekly sums, a pane's goal, the headline's split,
// the setup steps and the briefing's sentence.

export interface TrendPoint {
  label: string;
  value: number; // euros
}

export interface HomeGoal {
  goalType: string;
  periodStart: string;
  periodEnd: string;
  targetValueCents: number;
  currency: string;
}

const pad = (n: number) => String(n).padStart(2, "0");
export const dayText = (date: Date) => `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;

// The local calendar day `days` before `now`.
export const daysBefore = (now: Date, days: number) => new Date(now.getFullYear(), now.getMonth(), now.getDate() - days);

// A "YYYY-MM-DD" text as a local midnight; none when it does not read.
function localDate(text: string): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(text);
  if (!match) return null;
  const date = new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return Number.isNaN(date.getTime()) ? null : date;
}

// 14 weeks from Monday to Monday, the newest holding `now`; each item counts in its week, in
// euros. Items whose date does not read are skipped.
export function weeklyBuckets<T>(
  items: readonly T[],
  dateOf: (item: T) => string,
  centsOf: (item: T) => number,
  locale: string,
  now = new Date(),
): TrendPoint[] {
  const monday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - ((now.getDay() + 6) % 7));
  const starts = Array.from({ length: 14 }, (_, k) => new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() - 7 * (13 - k)));
  const sums = starts.map(() => 0);
  for (const item of items) {
    const date = localDate(dateOf(item));
    if (!date) continue;
    const week = starts.findIndex((start, k) => {
      const end = k + 1 < starts.length ? starts[k + 1] : new Date(start.getFullYear(), start.getMonth(), start.getDate() + 7);
      return date >= start && date < end;
    });
    if (week >= 0) sums[week] += centsOf(item);
  }
  const label = new Intl.DateTimeFormat(locale, { day: "2-digit", month: "2-digit" });
  return starts.map((start, k) => ({ label: label.format(start), value: sums[k] / 100 }));
}

const goalPatterns: Record<string, RegExp> = {
  monthly_revenue: /revenue|umsatz|mrr/i,
  monthly_payouts: /payout|auszahlung/i,
  monthly_cashflow: /cashflow|liquidit/i,
  monthly_invoiced: /invoice|rechnung/i,
};

export interface GoalProgress {
  targetCents: number;
  currency: string;
  progress: number | null;
}

// The first goal of the type (or matching its pattern) whose period holds today and whose
// target is above 0, with the current value's share of it.
export function goalProgressFor(
  goals: readonly HomeGoal[] | null,
  type: string,
  currentCents: number | null,
  today: string,
): GoalProgress | null {
  if (!goals || goals.length === 0) return null;
  const pattern = goalPatterns[type];
  const goal = goals.find(
    (g) => (g.goalType === type || (pattern?.test(g.goalType) ?? false)) && g.periodStart <= today && today <= g.periodEnd,
  );
  if (!goal || goal.targetValueCents <= 0) return null;
  const progress = currentCents === null ? null : Math.min(1, Math.max(0, currentCents / goal.targetValueCents));
  return { targetCents: goal.targetValueCents, currency: goal.currency, progress };
}

// A formatted amount split at the last blank before a trailing unit that is no digit, so the
// number can be drawn large and "€" small.
export function splitAmountUnit(text: string): { value: string; unit: string } {
  const match = /^(.*\d)[\s\u00a0]+(\D+)$/.exec(text);
  return match ? { value: match[1], unit: match[2] } : { value: text, unit: "" };
}

// The headline's font size: three quarters of the bounds for 12 characters, and so on.
export function headlineFont(text: string): string {
  const scale = text.length > 9 ? Math.round((9 / text.length) * 1000) / 1000 : 1;
  const rem = (value: number) => `${Math.round(value * scale * 1000) / 1000}rem`;
  return `clamp(${rem(1.5)}, ${Math.round(19.68 * scale * 1000) / 1000}cqw, ${rem(3)})`;
}

export interface BriefingItem {
  priority: number;
  text: string;
}

export const briefingOpening = "Hey Boss, womit beginnen wir heute?";

// The four most urgent items, ties in the order collected, in one sentence after the opening.
export function briefingText(items: readonly BriefingItem[]): string {
  const kept = [...items]
    .map((item, index) => ({ ...item, index }))
    .sort((a, b) => a.priority - b.priority || a.index - b.index)
    .slice(0, 4)
    .map((item) => item.text);
  if (kept.length === 0) return briefingOpening;
  const joined = kept.length === 1 ? kept[0] : `${kept.slice(0, -1).join(", ")} und ${kept[kept.length - 1]}`;
  return `${briefingOpening} Kurzes Update: ${joined.charAt(0).toUpperCase()}${joined.slice(1)}.`;
}

// The stage-up pulse over 3.2 s: up over the first quarter, then down to nothing.
export function pulseAt(elapsedMs: number, durationMs = 3200): number {
  if (elapsedMs <= 0 || elapsedMs >= durationMs) return 0;
  const t = elapsedMs / durationMs;
  return t < 0.25 ? t / 0.25 : (1 - t) / 0.75;
}

// A command this build does not have: its pane shows nothing and is not retried.
export const isMissingCommand = (failure: unknown) => typeof failure === "string" && /^Command \S+ not found$/.test(failure);
