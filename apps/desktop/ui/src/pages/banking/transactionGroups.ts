import type { Category, Transaction } from "./bankingTypes";

// The month's bookings as the page lists them: by month (newest first), within a month by
// category (the largest absolute total first, then by name), within a category newest first.

export interface CategoryGroup {
  key: string;
  name: string | null; // null: no category
  count: number;
  totalCents: number;
  incomeCents: number;
  expensesCents: number;
  transactions: Transaction[];
}

export interface MonthGroup {
  key: string; // "YYYY-MM"
  count: number;
  incomeCents: number;
  expensesCents: number;
  netCents: number;
  currency: string;
  categories: CategoryGroup[];
}

// Income counts up and everything else down, whatever sign the amount was stored with.
export const signedCents = (transaction: Transaction) =>
  Math.abs(Math.round(transaction.amountCents)) * (transaction.direction === "income" ? 1 : -1);

// A hue between violet and pink that stays the same for a name.
export function categoryHue(name: string): number {
  let hash = 0;
  for (let i = 0; i < name.length; i += 1) hash = (Math.imul(hash, 31) + name.charCodeAt(i)) >>> 0;
  return 258 + (hash % 61);
}

const collator = new Intl.Collator("de-DE");
const byDateNewestFirst = (a: Transaction, b: Transaction) => (a.occurredOn < b.occurredOn ? 1 : a.occurredOn > b.occurredOn ? -1 : 0);

function categoryGroups(transactions: Transaction[], names: Map<string, string>): CategoryGroup[] {
  const groups = new Map<string, CategoryGroup>();
  for (const transaction of transactions) {
    const key = transaction.categoryId === null ? "none" : String(transaction.categoryId);
    let group = groups.get(key);
    if (!group) {
      group = { key, name: key === "none" ? null : (names.get(key) ?? null), count: 0, totalCents: 0, incomeCents: 0, expensesCents: 0, transactions: [] };
      groups.set(key, group);
    }
    const cents = signedCents(transaction);
    group.count += 1;
    group.totalCents += cents;
    if (cents >= 0) group.incomeCents += cents;
    else group.expensesCents -= cents;
    group.transactions.push(transaction);
  }
  const sorted = [...groups.values()];
  for (const group of sorted) group.transactions.sort(byDateNewestFirst);
  return sorted.sort(
    (a, b) => Math.abs(b.totalCents) - Math.abs(a.totalCents) || collator.compare(a.name ?? "", b.name ?? ""),
  );
}

export function groupTransactions(transactions: Transaction[], categories: Category[]): MonthGroup[] {
  const names = new Map(categories.map((category) => [String(category.id), category.name]));
  const months = new Map<string, Transaction[]>();
  for (const transaction of transactions) {
    const key = transaction.occurredOn.slice(0, 7);
    if (!/^\d{4}-\d{2}$/.test(key)) continue;
    const list = months.get(key);
    if (list) list.push(transaction);
    else months.set(key, [transaction]);
  }
  return [...months.entries()]
    .sort(([a], [b]) => (a < b ? 1 : -1))
    .map(([key, list]) => {
      const groups = categoryGroups(list, names);
      const incomeCents = groups.reduce((sum, group) => sum + group.incomeCents, 0);
      const expensesCents = groups.reduce((sum, group) => sum + group.expensesCents, 0);
      return {
        key,
        count: list.length,
        incomeCents,
        expensesCents,
        netCents: incomeCents - expensesCents,
        currency: list[0]?.currency || "EUR",
        categories: groups,
      };
    });
}

// The built-in categories keep their stored names (the importer looks them up by name); three of
// them are English words, so the page calls them in German. A user's own category shows as named.
const builtInEnglish: Record<string, string> = { Revenue: "revenue", Refund: "refund", Payout: "payout" };

export function categoryLabel(name: string, t: (key: string) => string): string {
  const key = builtInEnglish[name];
  return key ? t(`transactions.builtIn.${key}`) : name;
}
