import type { TFunction } from "i18next";
import { formatCents } from "../../texts/money";
import { goalProgressFor, weeklyBuckets, type GoalProgress } from "./homeRules";
import type { PaneSlot, PaneView } from "./ModulePane";
import type { HomeData, PaneKey } from "./useHomeData";
import { changeText } from "../../texts/percent";

export type PaneName = "commerce" | "payouts" | "banking" | "trading" | "invoices";

export const paneOrder: readonly PaneName[] = ["commerce", "payouts", "banking", "trading", "invoices"];

export const paneSlots: Record<PaneName, PaneSlot> = {
  commerce: { left: 4, top: 1, variant: 0, delay: -2.5, primary: "#C97CFF", light: "#E9C2FF" },
  payouts: { left: 75.4, top: 1, variant: 1, delay: -9, primary: "#B07CFF", light: "#DCC4FF" },
  banking: { left: 4, top: 64, variant: 2, delay: -5.5, primary: "#C86CE0", light: "#EEBFF7" },
  trading: { left: 39.7, top: 64, variant: 0, delay: -7.5, primary: "#D45CFF", light: "#F2C0FF" },
  invoices: { left: 75.4, top: 64, variant: 1, delay: -13, primary: "#9D5CFF", light: "#D2AEFF" },
};

// The panes' three floats: where each one's path turns back, in pixels, and how long the way out
// and back takes (17, 20 and 23 s).
const floatPeaks: readonly (readonly [number, number])[] = [
  [0, -6],
  [4, -4],
  [-4, -5],
];
const floatSeconds = (variant: number) => 17 + 3 * (variant % 3);

// Where a pane of the slot floats at `seconds`: out to its peak and back, eased at both ends, its
// delay a head start.
export function paneFloat(slot: PaneSlot, seconds: number): readonly [number, number] {
  const [x, y] = floatPeaks[slot.variant % 3];
  const out = (1 - Math.cos((2 * Math.PI * (seconds - slot.delay)) / floatSeconds(slot.variant))) / 2;
  return [x * out, y * out];
}

// The fastest any pane floats, in pixels a second (about 1.1).
export const fastestFloat = Math.max(...floatPeaks.map(([x, y], variant) => (Math.hypot(x, y) * Math.PI) / floatSeconds(variant)));

export const paneRoutes: Record<PaneName, string> = {
  commerce: "/commerce",
  payouts: "/payouts",
  banking: "/banking",
  trading: "/trading",
  invoices: "/invoices",
};

const errorKey: Record<PaneName, PaneKey> = {
  commerce: "commerce",
  payouts: "payouts",
  banking: "banking",
  trading: "trading",
  invoices: "invoices",
};

const tradingStatus = (status: string | null): PaneView["status"] => {
  if (status === "live") return "live";
  if (status === "connected") return "connected";
  if (status === "stale" || status === "error") return "offline";
  return "ready";
};

const knownTradingStates = ["live", "connected", "stale", "error", "not_connected", "setup_required", "waiting_for_data"];

// What each pane shows of the loaded data; "—" and the empty detail until its value is known.
export function paneViews(data: HomeData, t: TFunction, locale: string, today: string): Record<PaneName, PaneView> {
  const money = (cents: number | null | undefined) => (cents === null || cents === undefined ? "—" : formatCents(cents, "EUR", locale));
  const goalLine = (goal: GoalProgress | null) => (goal ? t("goalLine", { amount: formatCents(goal.targetCents, goal.currency, locale) }) : null);
  const share = (part: number, whole: number) => (whole > 0 ? part / whole : null);

  const commerceGoal = goalProgressFor(data.goals, "monthly_revenue", data.mrrCents, today);
  const commerce: PaneView = {
    title: t("panes.commerce"),
    headline: money(data.mrrCents),
    status: data.shopify ? "connected" : "offline",
    progress: commerceGoal?.progress ?? null,
    detail:
      goalLine(commerceGoal) ??
      (data.shopify ? t("commerce.recurring", { shop: data.shopify.shopName || data.shopify.shopDomain }) : t("commerce.connect")),
    trend: null,
  };

  const p = data.payouts;
  const payoutGoal = goalProgressFor(data.goals, "monthly_payouts", p?.currentTotalCents ?? null, today);
  const change = p?.percentageChange;
  const payouts: PaneView = {
    title: t("panes.payouts"),
    headline: money(p?.currentTotalCents),
    status: "live",
    progress: payoutGoal?.progress ?? (p ? share(p.currentTotalCents, p.currentTotalCents + p.previousTotalCents) : null),
    detail:
      goalLine(payoutGoal) ??
      (p
        ? `${change === null || change === undefined ? "" : `${changeText(change)} `}${t("payouts.previousMonth")}`
        : t("payouts.thisMonth")),
    trend: data.payoutTrend,
  };

  const c = data.cashflow;
  const cashGoal = goalProgressFor(data.goals, "monthly_cashflow", c?.netCashflowCents ?? null, today);
  const banking: PaneView = {
    title: t("panes.banking"),
    headline: money(c?.netCashflowCents),
    status: "live",
    progress: cashGoal?.progress ?? (c ? share(c.incomeCents, c.incomeCents + c.expensesCents) : null),
    detail:
      goalLine(cashGoal) ??
      (c && c.incomeCents + c.expensesCents > 0
        ? t("banking.inOut", { income: money(c.incomeCents), expenses: money(c.expensesCents) })
        : t("banking.import")),
    trend: data.cashflowTrend,
  };

  const list = data.invoices;
  const drafts = list?.filter((i) => i.status === "draft") ?? [];
  const invoicedGoal = goalProgressFor(data.goals, "monthly_invoiced", list ? list.reduce((s, i) => s + i.totalCents, 0) : null, today);
  const invoices: PaneView = {
    title: t("panes.invoices"),
    headline: list ? String(drafts.length) : "—",
    unit: list ? t("invoices.open") : "",
    status: "live",
    progress: invoicedGoal?.progress ?? (list && list.length > 0 ? (list.length - drafts.length) / list.length : null),
    detail:
      goalLine(invoicedGoal) ??
      (!list || list.length === 0
        ? t("invoices.first")
        : drafts.length > 0
          ? t("invoices.drafts", { amount: money(drafts.reduce((s, i) => s + i.totalCents, 0)), total: list.length })
          : t("invoices.allSent", { total: list.length })),
    trend: list ? weeklyBuckets(list, (i) => i.issuedOn, (i) => i.totalCents, locale) : null,
  };

  const status = data.tradingStatus;
  const tradingView = tradingStatus(status);
  const trading: PaneView = {
    title: t("panes.trading"),
    headline: status === null ? "—" : tradingView === "live" ? t("trading.live") : status === "error" ? t("trading.error") : t("trading.ready"),
    status: tradingView,
    progress: null,
    detail: status && knownTradingStates.includes(status) ? t(`trading.states.${status}`) : t("trading.choose"),
    trend: null,
  };

  const views = { commerce, payouts, banking, trading, invoices };
  for (const name of paneOrder) {
    if (data.paneErrors[errorKey[name]]) {
      views[name] = { ...views[name], status: "error", detail: "Daten konnten nicht geladen werden." };
    }
  }
  return views;
}
