import type { TFunction } from "i18next";
import type { MetricReadoutProps } from "../../components/workspace/MetricReadout";
import { formatCents } from "../../texts/money";
import type { PeriodAnalytics } from "./payoutTypes";

const oneDecimal = (value: number) => value.toLocaleString("de-DE", { minimumFractionDigits: 1, maximumFractionDigits: 1 });

export function payoutInsight(analytics: PeriodAnalytics | null, t: TFunction<"payouts">): { metrics: MetricReadoutProps[]; recommendation: string | null } {
  const change = analytics?.percentageChange ?? null;
  const metrics: MetricReadoutProps[] = [
    {
      label: t("insight.metric"),
      value: analytics ? formatCents(analytics.currentTotalCents) : "—",
      ...(change === null ? {} : { delta: change, deltaLabel: t("insight.versus") }),
    },
  ];
  const recommendation =
    change === null ? null : t(change >= 0 ? "insight.above" : "insight.below", { percent: oneDecimal(Math.abs(change)) });
  return { metrics, recommendation };
}
