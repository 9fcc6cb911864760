import type { TFunction } from "i18next";
import type { MetricReadoutProps } from "../../components/workspace/MetricReadout";
import type { InsightGoal } from "../../components/workspace/InsightCard";
import { formatCents } from "../../texts/money";
import type { RevenueGoal } from "./commerceTypes";

export interface CommerceInsight {
  metrics: MetricReadoutProps[];
  goal?: InsightGoal;
  recommendation: string | null;
}

// The MRR against the revenue goal: how much is missing, or how far it is passed.
export function goalInsight(goal: RevenueGoal | null, mrr: number | null, connected: boolean, t: TFunction): CommerceInsight {
  const metrics = [{ label: t("insight.metric"), value: mrr === null ? "—" : formatCents(mrr) }];
  if (!goal || mrr === null) {
    return { metrics, recommendation: !goal && !connected ? t("insight.connect") : null };
  }
  const gap = goal.targetValueCents - mrr;
  return {
    metrics,
    goal: { label: t("insight.goal"), current: mrr / 100, target: goal.targetValueCents / 100, unit: " €" },
    recommendation: gap > 0 ? t("insight.missing", { amount: formatCents(gap) }) : t("insight.reached", { amount: formatCents(-gap) }),
  };
}
