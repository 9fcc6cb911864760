import { useTranslation } from "react-i18next";
import { ModuleSection } from "../../components/ModuleSection";
import { HeroInstrument } from "../../components/workspace/HeroInstrument";
import { formatCents } from "../../texts/money";
import { PayoutRings } from "./PayoutRings";
import type { PeriodAnalytics } from "./payoutTypes";

interface Props {
  analytics: PeriodAnalytics | null;
  // This month's payouts; null until the list has loaded.
  entries: number | null;
  noData: string;
}

// This month against the last: the rings and their readouts.
export function PayoutOverview({ analytics, entries, noData }: Props) {
  const { t } = useTranslation("payouts");
  const monthName = new Intl.DateTimeFormat("de-DE", { month: "long", year: "numeric" }).format(new Date());
  const readouts = [
    {
      label: t("overview.previous"),
      value: analytics ? formatCents(analytics.previousTotalCents) : "—",
      hint: analytics && analytics.previousTotalCents === 0 ? t("overview.previousNone") : undefined,
    },
    { label: t("overview.change"), value: analytics ? formatCents(analytics.absoluteChangeCents) : "—", hint: t("overview.changeHint") },
    {
      label: t("overview.entries"),
      value: entries === null ? "—" : entries,
      hint: entries === null ? undefined : entries === 0 ? t("overview.entriesNone") : t("overview.entriesHint"),
    },
  ];
  return (
    <ModuleSection title={t("overview.title")} hint={t("overview.hint")} span="full">
      <HeroInstrument accent="payouts" eyebrow="Periodenvergleich" meta={monthName} object={<PayoutRings analytics={analytics} entries={entries ?? 0} noData={noData} />} readouts={readouts} />
    </ModuleSection>
  );
}
