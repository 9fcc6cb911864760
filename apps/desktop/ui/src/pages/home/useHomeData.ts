import { useCallback, useState } from "react";
import { isCloudActive } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { last30Days } from "../../client/useMonthlyIncomeLevel";
import { useDomainReload } from "../../refresh/useDomainReload";
import { useRequestGuard } from "../../refresh/useRequestGuard";
import { activeLanguage, formatLocale } from "../../texts/language";
import { read, type Read } from "./homeApi";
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

const empty: HomeData = {
  payouts: null,
  cashflow: null,
  cashflowRead: false,
  shopify: null,
  mrrCents: null,
  invoices: null,
  goals: null,
  tradingStatus: null,
  payoutTrend: null,
  cashflowTrend: null,
  paneErrors: {},
};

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

// The page's loader: every read at once, each keeping its value only while its run is current;
// a failed read marks its pane, and the run then counts as failed so the reload rules retry it.
// Signed in, every read with a cloud twin uses it.
export function useHomeData(): HomeData {
  const session = useCloudSession();
  const [data, setData] = useState<HomeData>(empty);
  const begin = useRequestGuard();
  const load = useCallback(async () => {
    if (session.loading) return true;
    const current = begin();
    const cloud = isCloudActive(session);
    const now = new Date();
    const locale = formatLocale(activeLanguage());
    const trendRange = { from: dayText(daysBefore(now, 98)), to: dayText(now) };
    let ok = true;
    const settle = <T>(key: PaneKey | null, result: Read<T>, store: (value: T | null) => Partial<HomeData>) => {
      if (!current()) return;
      if (!result.ok) ok = false;
      setData((before) => {
        const paneErrors = { ...before.paneErrors };
        if (key && result.ok) delete paneErrors[key];
        if (key && !result.ok) paneErrors[key] = result.error;
        return { ...before, ...(result.ok ? store(result.value) : {}), paneErrors };
      });
    };
    await Promise.all([
      read<PeriodAnalytics>(cloud ? "cloud_payout_period_analytics" : "payout_period_analytics", monthRanges(now)).then((r) =>
        settle("payouts", r, (payouts) => ({ payouts })),
      ),
      // A summary that fails is no summary: the growth level starts at income 0.
      read<CashflowSummary>(cloud ? "cloud_cashflow_summary" : "cashflow_summary", last30Days(now)).then((r) => {
        if (current()) setData((before) => ({ ...before, cashflow: r.ok ? r.value : null, cashflowRead: true }));
      }),
      read<ShopConnection>(cloud ? "get_cloud_shop_connection" : "get_shopify_connection").then((r) =>
        settle("commerce", r, (shopify) => ({ shopify })),
      ),
      read<number>(cloud ? "monthly_recurring_revenue_cloud" : "monthly_recurring_revenue").then((r) =>
        settle("commerce", r, (mrrCents) => ({ mrrCents })),
      ),
      read<HomeInvoice[]>(cloud ? "list_cloud_invoices" : "list_invoices").then((r) =>
        settle("invoices", r, (invoices) => ({ invoices: invoices ?? [] })),
      ),
      read<HomeGoal[]>("list_business_goals").then((r) => settle("growth", r, (goals) => ({ goals: goals ?? [] }))),
      read<string>("get_tradingview_status").then((r) => settle("trading", r, (tradingStatus) => ({ tradingStatus }))),
      read<Payout[]>("list_payouts_in_range", trendRange).then((r) =>
        settle(null, r, (payouts) => ({
          payoutTrend: payouts ? weeklyBuckets(payouts, (p) => p.occurredOn, (p) => p.amountCents, locale, now) : null,
        })),
      ),
      read<Transaction[]>(cloud ? "list_cloud_bank_transactions_in_range" : "list_bank_transactions_in_range", trendRange).then(
        (r) =>
          settle("banking", r, (transactions) => ({
            cashflowTrend: transactions
              ? weeklyBuckets(
                  transactions,
                  (t) => t.occurredOn,
                  (t) => (t.direction === "income" ? Math.abs(t.amountCents) : -Math.abs(t.amountCents)),
                  locale,
                  now,
                )
              : null,
          })),
      ),
    ]);
    return ok || !current();
  }, [begin, session]);
  useDomainReload(["banking", "invoices", "payouts", "commerce", "trading", "growth", "settings", "goals"], load);
  return data;
}
