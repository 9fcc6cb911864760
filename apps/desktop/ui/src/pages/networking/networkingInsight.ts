import type { TFunction } from "i18next";
import type { MetricReadoutProps } from "../../components/workspace/MetricReadout";
import { decimalText, percentText } from "../../texts/percent";

export interface NetworkingInsight {
  metrics: MetricReadoutProps[];
  recommendation: string | null;
}

// The pipeline's counts over all its leads; null where the backend did not count them.
export interface LeadCounts {
  total: number | null;
  fresh: number | null;
  converted: number | null;
}

// Over all leads: how many, how many new, the share converted (one decimal), and the next
// step — new leads first, else the rate.
export function networkingInsight({ total, fresh, converted }: LeadCounts, t: TFunction): NetworkingInsight {
  const share = !total || converted === null ? null : (converted / total) * 100;
  const percent = share === null ? null : percentText(share);
  const metrics = [
    { label: t("insight.total"), value: total ?? "—" },
    { label: t("insight.new"), value: fresh ?? "—" },
    { label: t("insight.converted"), value: percent ?? "—" },
  ];
  if (!total) return { metrics, recommendation: null };
  if (fresh === null && share === null) return { metrics, recommendation: null };
  const recommendation = fresh !== null && fresh > 0 ? t("insight.waiting", { count: fresh }) : t("insight.rate", { percent: decimalText(share ?? 0, 1), count: total });
  return { metrics, recommendation };
}
