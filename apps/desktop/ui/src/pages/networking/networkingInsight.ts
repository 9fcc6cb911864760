import type { TFunction } from "i18next";
import type { MetricReadoutProps } from "../../components/workspace/MetricReadout";
import type { Lead } from "./networkingTypes";
import { decimalText, percentText } from "../../texts/percent";

export interface NetworkingInsight {
  metrics: MetricReadoutProps[];
  recommendation: string | null;
}

// Over the leads loaded now: how many, how many new, the share converted (one decimal), and the
// next step — new leads first, else the rate.
export function networkingInsight(leads: readonly Lead[], t: TFunction): NetworkingInsight {
  const total = leads.length;
  const fresh = leads.filter((lead) => lead.status === "new").length;
  const converted = leads.filter((lead) => lead.status === "converted").length;
  const share = total === 0 ? null : (converted / total) * 100;
  const percent = share === null ? null : percentText(share);
  const metrics = [
    { label: t("insight.total"), value: total },
    { label: t("insight.new"), value: fresh },
    { label: t("insight.converted"), value: percent ?? "—" },
  ];
  if (total === 0) return { metrics, recommendation: null };
  const recommendation = fresh > 0 ? t("insight.waiting", { count: fresh }) : t("insight.rate", { percent: decimalText(share ?? 0, 1), count: total });
  return { metrics, recommendation };
}
