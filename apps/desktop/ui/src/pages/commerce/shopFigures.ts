import type { RevenueGoal, ShopCustomer } from "./commerceTypes";

// The shop's decimal text as cents: blanks, an optional minus, digits, and optionally "." or ","
// with more digits; the third decimal rounds. Anything else is 0.
export function shopMoneyCents(text: string): number {
  const match = /^\s*(-?)\s*(\d*)(?:[.,](\d*))?\s*$/.exec(text);
  if (!match || (match[2] === "" && (match[3] ?? "") === "")) return 0;
  const [, minus, whole, fraction = ""] = match;
  const decimals = (fraction + "00").slice(0, 2);
  const rounding = fraction.length > 2 && Number(fraction[2]) >= 5 ? 1 : 0;
  const cents = Number(whole || "0") * 100 + Number(decimals) + rounding;
  return minus === "-" ? -cents : cents;
}

export interface CountryMarker {
  countryCode: string;
  customers: number;
}

export interface PurchaseFlow {
  from: string;
  to: string;
  customers: number;
  orders: number;
  revenueCents: number;
  intensity: number;
}

const orderCount = (customer: ShopCustomer) =>
  Number.isFinite(customer.ordersCount) ? Math.max(0, customer.ordersCount) : 0;

// Customers by country, most first; those without a country are only counted.
export function countryMarkers(customers: readonly ShopCustomer[]): { markers: CountryMarker[]; unplaced: number } {
  const counts = new Map<string, number>();
  let unplaced = 0;
  for (const customer of customers) {
    if (!customer.countryCode) {
      unplaced += 1;
      continue;
    }
    counts.set(customer.countryCode, (counts.get(customer.countryCode) ?? 0) + 1);
  }
  const markers = [...counts].map(([countryCode, count]) => ({ countryCode, customers: count }));
  markers.sort((a, b) => b.customers - a.customers);
  return { markers, unplaced };
}

// From every buyer's country into the seller's, most orders first.
export function purchaseFlows(customers: readonly ShopCustomer[], seller: string): PurchaseFlow[] {
  const flows = new Map<string, PurchaseFlow>();
  for (const customer of customers) {
    if (!customer.countryCode || customer.countryCode === seller) continue;
    const flow = flows.get(customer.countryCode) ?? {
      from: customer.countryCode,
      to: seller,
      customers: 0,
      orders: 0,
      revenueCents: 0,
      intensity: 0,
    };
    flow.customers += 1;
    flow.orders += orderCount(customer);
    flow.revenueCents += shopMoneyCents(customer.totalSpent);
    flows.set(customer.countryCode, flow);
  }
  const sorted = [...flows.values()].sort(
    (a, b) => b.orders - a.orders || b.revenueCents - a.revenueCents || a.from.localeCompare(b.from),
  );
  const most = Math.max(1, ...sorted.map((flow) => flow.orders));
  return sorted.map((flow) => ({ ...flow, intensity: flow.orders / most }));
}

export const totalOrders = (customers: readonly ShopCustomer[]) =>
  customers.reduce((sum, customer) => sum + orderCount(customer), 0);

const isRevenueGoal = (goal: RevenueGoal) => /revenue|umsatz/i.test(goal.goalType);

// The revenue goal whose period covers today, else the first revenue goal at all.
export function revenueGoal(goals: readonly RevenueGoal[], today: string): RevenueGoal | null {
  const revenue = goals.filter(isRevenueGoal);
  return revenue.find((goal) => goal.periodStart <= today && today <= goal.periodEnd) ?? revenue[0] ?? null;
}
