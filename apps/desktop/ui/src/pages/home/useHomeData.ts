import { useMemo } from "react";
import { isCloudActive } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { last30Days } from "../../client/useMonthlyIncomeLevel";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { activeLanguage, formatLocale } from "../../texts/language";
import { readUnlessMissing } from "./homeApi";
import { dayText, daysBefore, weeklyBuckets, type HomeGoal, type TrendPoint } from "./homeRules";

export interface PeriodAnalytics {
  currentTotalCents: number;
  previousTotalCents: number;
  absoluteChangeCents: number;
  percentageChange: number | null;
}

export interface CashflowSummary {
  incomeCents: number;
  expensesCents: number;
  netCashflowCents: number;
}

export interface ShopConnection {
  shopName: string | null;
  shopDomain: string;
  lastError?: string | null;
}

export interface HomeInvoice {
  status: string;
  totalCents: number;
  issuedOn: string;
  createdAt: string;
}

export type PaneKey = "payouts" | "banking" | "growth" | "commerce" | "invoices" | "trading";

export interface HomeData {
  payouts: PeriodAnalytics | null;
  cashflow: CashflowSummary | null;
  cashflowRead: boolean; // the first summary has come back, or failed
  shopify: ShopConnection | null;
  mrrCents: number | null;
  invoices: HomeInvoice[] | null;
  goals: HomeGoal[] | null;
  tradingStatus: string | null;
  payoutTrend: TrendPoint[] | null;
  cashflowTrend: TrendPoint[] | null;
  paneErrors: Partial<Record<PaneKey, string>>;
}

interface Payout {
  occurredOn: string;
  amountCents: number;
}

interface Transaction {
  occurredOn: string;
  amountCents: number;
  direction: string;
}

function monthRanges(now: Date) {
  const first = (y: number, m: number) => dayText(new Date(y, m, 1));
  const last = (y: number, m: number) => dayText(new Date(y, m + 1, 0));
  const y = now.getFullYear();
  const m = now.getMonth();
  return { currentFrom: first(y, m), currentTo: last(y, m), previousFrom: first(y, m - 1), previousTo: last(y, m - 1) };
}

const homeDomains = ["banking", "invoices", "payouts", "commerce", "trading", "growth", "settings", "goals"] as const;

// Reads at their call: signed in, every read with a cloud twin uses it.
function homeReads(cloud: boolean) {
  const trendRange = (now: Date) => ({ from: dayText(daysBefore(now, 98)), to: dayText(now) });
  return {
    payouts: () => readUnlessMissing<PeriodAnalytics>(cloud ? "cloud_payout_period_analytics" : "payout_period_analytics", monthRanges(new Date())),
    cashflow: () => readUnlessMissing<CashflowSummary>(cloud ? "cloud_cashflow_summary" : "cashflow_summary", last30Days(new Date())),
    shopify: () => readUnlessMissing<ShopConnection>(cloud ? "get_cloud_shop_connection" : "get_shopify_connection"),
    mrrCents: () => readUnlessMissing<number>(cloud ? "monthly_recurring_revenue_cloud" : "monthly_recurring_revenue"),
    invoices: async () => (await readUnlessMissing<HomeInvoice[]>(cloud ? "list_cloud_invoices" : "list_invoices")) ?? [],
    goals: async () => (await readUnlessMissing<HomeGoal[]>("list_business_goals")) ?? [],
    tradingStatus: () => readUnlessMissing<string>("get_tradingview_status"),
    payoutTrend: async () => {
      const now = new Date();
      const payouts = await readUnlessMissing<Payout[]>("list_payouts_in_range", trendRange(now));
      return payouts ? weeklyBuckets(payouts, (p) => p.occurredOn, (p) => p.amountCents, formatLocale(activeLanguage()), now) : null;
    },
    cashflowTrend: async () => {
      const now = new Date();
      const range = trendRange(now);
      const transactions = await readUnlessMissing<Transaction[]>(cloud ? "list_cloud_bank_transactions_in_range" : "list_bank_transactions_in_range", range);
      if (!transactions) return null;
      const signed = (t: Transaction) => (t.direction === "income" ? Math.abs(t.amountCents) : -Math.abs(t.amountCents));
      return weeklyBuckets(transactions, (t) => t.occurredOn, signed, formatLocale(activeLanguage()), now);
    },
  };
}

function usePane<T>(read: (() => Promise<T>) | undefined) {
  return useDomainQuery(homeDomains, read ?? null);
}

// The page's reads, each on its own: a pane fills as its read answers, a failed read marks its
// pane and keeps what it showed, and the reload rules retry it. None before the session is known.
export function useHomeData(): HomeData {
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const reads = useMemo(() => (session.loading ? null : homeReads(cloud)), [session.loading, cloud]);
  const payouts = usePane(reads?.payouts);
  const cashflow = usePane(reads?.cashflow);
  const shopify = usePane(reads?.shopify);
  const mrrCents = usePane(reads?.mrrCents);
  const invoices = usePane(reads?.invoices);
  const goals = usePane(reads?.goals);
  const tradingStatus = usePane(reads?.tradingStatus);
  const payoutTrend = usePane(reads?.payoutTrend);
  const cashflowTrend = usePane(reads?.cashflowTrend);
  const paneErrors: Partial<Record<PaneKey, string>> = {};
  const mark = (key: PaneKey, error: string | null) => {
    if (error !== null && paneErrors[key] === undefined) paneErrors[key] = error;
  };
  mark("payouts", payouts.error);
  mark("commerce", shopify.error);
  mark("commerce", mrrCents.error);
  mark("invoices", invoices.error);
  mark("growth", goals.error);
  mark("trading", tradingStatus.error);
  mark("banking", cashflowTrend.error);
  return {
    payouts: payouts.data,
    // A summary that fails is no summary: the growth level starts at income 0.
    cashflow: cashflow.error === null ? cashflow.data : null,
    cashflowRead: !cashflow.loading,
    shopify: shopify.data,
    mrrCents: mrrCents.data,
    invoices: invoices.data,
    goals: goals.data,
    tradingStatus: tradingStatus.data,
    payoutTrend: payoutTrend.data,
    cashflowTrend: cashflowTrend.data,
    paneErrors,
  };
}
